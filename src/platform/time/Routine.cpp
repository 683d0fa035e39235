/*
 * Runs each started routine as a task with a stack of coroutine handles, the top one being the one
 * that executes. A wait records its kind and due time in the task and suspends; Step tests those
 * waits and lets Run resume the ones that are over. Awaiting a child pushes it on the stack, and
 * its end pops it and continues the parent. A running frame can't be destroyed, so stopping it
 * only sets a flag that Run acts on later, and finished tasks are erased once depth_ is back to 0.
 */
#include "platform/time/Routine.h"

#include "platform/services/Log.h"

#include <algorithm>
#include <exception>

namespace sawfly {

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // The promise lives inside the frame, so the task pointer is copied out before h.destroy()
    // frees both.
    promise_type& p = h.promise();
    RoutineTask* t = p.task;
    if (t && !t->stack.empty() && t->stack.back() == h) {
        t->stack.pop_back();
        h.destroy();
        if (!t->stack.empty())
            return t->stack.back(); // resume the parent
        t->finished = true;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to reach its message. The program ends after the log
        // line, so a routine must catch whatever it means to survive.
        throw;
    } catch (const std::exception& e) {
        Log::Write(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Write("routine failed");
    }
    std::terminate();
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineTask* t = p->task;
    t->waitKind = kind;
    // Step skips the task until a later frame than this one, so even a wait of 0 seconds lasts to
    // the next frame.
    t->suspendFrame = t->scheduler->frame;
    t->resumeAt = t->scheduler->now + seconds;
    t->condition = std::move(cond);
    t->op = std::move(op);
}

std::coroutine_handle<>
Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type>) noexcept {
    RoutineTask* t = p->task;
    // The child shares the parent's task, so its waits are recorded there. Returning its handle
    // starts it at once, in the same frame.
    child.promise().task = t;
    t->stack.push_back(child);
    return child;
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(std::uint32_t ownerIndex, Routine routine) {
    auto h = routine.Release();
    if (!h)
        return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->ownerIndex = ownerIndex;
    task->scheduler = this;
    h.promise().task = task.get();
    task->stack.push_back(h);
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    // The handle is copied before Run because the routine runs to its first wait here, may finish,
    // and is then erased by Collect.
    RoutineHandle handle{raw->id};
    Run(*raw);
    Collect();
    return handle;
}

void RoutineScheduler::Run(RoutineTask& t) {
    if (t.stack.empty() || t.stopped)
        return;
    // The old wait is cleared before resuming, since the routine records its next one during
    // resume() and a later reset would wipe it.
    t.waitKind = -1;
    t.condition = nullptr;
    t.op.reset();
    t.running = true;
    ++depth_;
    t.stack.back().resume();
    --depth_;
    t.running = false;
    if (t.stopped)
        Destroy(t);
}

void RoutineScheduler::Destroy(RoutineTask& t) {
    // Children go before the parents that await them, as a child may refer to its parent's locals.
    while (!t.stack.empty()) {
        auto h = t.stack.back();
        t.stack.pop_back();
        h.destroy();
    }
    t.finished = true;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    for (auto& t : tasks_)
        if (t->id == h.id && !t->finished) {
            t->stopped = true;
            if (!t->running)
                Destroy(*t);
        }
}

void RoutineScheduler::StopAllOf(std::uint32_t ownerIndex) {
    for (auto& t : tasks_)
        if (t->ownerIndex == ownerIndex && !t->finished) {
            t->stopped = true;
            if (!t->running)
                Destroy(*t);
        }
}

void RoutineScheduler::StopEverything() {
    for (auto& t : tasks_) {
        t->stopped = true;
        if (!t->running)
            Destroy(*t);
    }
    // Inside a Step or a running routine the list is still in use further up the call chain, so
    // Collect erases the tasks later.
    if (depth_ == 0)
        tasks_.clear();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    for (auto& t : tasks_)
        if (t->id == h.id)
            return !t->finished;
    return false;
}

void RoutineScheduler::Step(double gameTime, std::uint64_t f) {
    // Set before anything resumes, because waits begun during this step read them.
    now = gameTime;
    frame = f;
    // Routines started during this step wait for the next one.
    size_t n = tasks_.size();
    // Keeps a nested Collect from erasing tasks and shifting the indices of this loop. New tasks
    // may still grow the vector, but each task stays where it is on the heap.
    ++depth_;
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished || t.stopped || t.suspendFrame >= f)
            continue;
        bool ready = false;
        switch (t.waitKind) {
        case 0:
            ready = true;
            break;
        case 1:
            // The small margin absorbs rounding in the time sums, which could otherwise delay the
            // routine by a frame.
            ready = gameTime + 1e-9 >= t.resumeAt;
            break;
        case 2:
            // A missing condition counts as met, like a missing operation below, so the routine
            // doesn't hang.
            ready = !t.condition || t.condition();
            break;
        case 3:
            ready = !t.op || t.op->isDone;
            break;
        default:
            ready = false;
            break;
        }
        if (ready)
            Run(t);
    }
    --depth_;
    Collect();
}

void RoutineScheduler::Collect() {
    if (depth_ != 0)
        return;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& t) { return t->finished; }),
                 tasks_.end());
}

} // namespace sawfly
