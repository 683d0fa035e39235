#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace sawfly {

class RoutineScheduler;
struct RoutineTask;

// The end of an asynchronous operation (a scene load, say): done once `isDone` is set.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::function<void()> completed; // called once, on the main thread, when done
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// Awaitables for timed routines.
struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// A C++20 coroutine run across frames by the routine scheduler.
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds{0.2f}; } }
class Routine {
  public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // co_await of the wait kinds.
        struct WaitAwaiter {
            promise_type* p;
            int kind;
            float seconds = 0;
            std::function<bool()> cond;
            AsyncOperationPtr op;
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds w) { return {this, 1, w.seconds, {}, {}}; }
        WaitAwaiter await_transform(NextFrame) { return {this, 0, 0, {}, {}}; }
        WaitAwaiter await_transform(WaitUntil w) { return {this, 2, 0, std::move(w.condition), {}}; }
        WaitAwaiter await_transform(WaitWhile w) {
            auto c = std::move(w.condition);
            return {this, 2, 0, [c] { return !c(); }, {}};
        }
        WaitAwaiter await_transform(AsyncOperationPtr op) { return {this, 3, 0, {}, std::move(op)}; }
        // Awaiting another routine runs it inside this one until it finishes.
        struct ChildAwaiter {
            promise_type* p;
            std::coroutine_handle<promise_type> child;
            bool await_ready() noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        ChildAwaiter await_transform(Routine&& r) { return {this, r.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_)
            h_.destroy();
    }
    std::coroutine_handle<promise_type> Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// State of one started routine: its coroutine stack and what it waits for.
struct RoutineTask {
    std::uint64_t id = 0;
    std::uint32_t ownerIndex = 0; // handle index of the owning component
    std::vector<std::coroutine_handle<Routine::promise_type>> stack;
    int waitKind = -1; // -1 none, 0 next frame, 1 seconds, 2 condition, 3 async op
    double resumeAt = 0;
    std::uint64_t suspendFrame = 0;
    std::function<bool()> condition;
    AsyncOperationPtr op;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    RoutineScheduler* scheduler = nullptr;
};

// Runs routines on game time; resumed once per frame after the frame updates.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    RoutineHandle Start(std::uint32_t ownerIndex, Routine routine);
    void Stop(RoutineHandle h);
    void StopAllOf(std::uint32_t ownerIndex);
    void StopEverything();
    // Resumes every routine whose wait is over.
    void Step(double gameTime, std::uint64_t frame);
    bool IsRunning(RoutineHandle h) const;
    size_t Count() const { return tasks_.size(); }

    // Current frame and time, read by the awaiters when they suspend.
    double now = 0;
    std::uint64_t frame = 0;

  private:
    void Run(RoutineTask& t);
    void Destroy(RoutineTask& t);
    void Collect();
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

} // namespace sawfly
