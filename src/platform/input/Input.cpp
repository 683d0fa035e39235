/*
 * Queues input events as they are fed and turns them into the touch, mouse, key and focus state
 * that the game reads. The Feed calls go through Push, which asks the filter and appends to the
 * pending list; Update then clears the last frame's one-frame state and hands the events to Apply
 * in order. All of it lives in one State per run. An event that cannot take effect yet stops the
 * batch, and the rest waits for the next Update.
 */
#include "platform/input/Input.h"

#include "platform/run/RunState.h"

#include <algorithm>
#include <array>
#include <map>

namespace sawfly {

namespace {

using Event = InputEvent;

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct State {
    std::vector<Event> pending;
    std::vector<Touch> touches;
    std::map<std::int64_t, int> fingerOf; // source -> finger id, while the touch lives
    // Sources whose touch ended in the current Update. BeginTouch refuses them until the next
    // Update clears the list.
    std::vector<std::int64_t> liftedThisFrame;
    std::array<bool, Input::kMouseButtons> mouse{}, mouseDown{}, mouseUp{};
    Vec2 mousePosition{0};
    std::array<bool, kKeys> keys{}, keysDown{}, keysUp{};
    bool focus = true;
    StaticEvent<bool> focusChanged;
    std::function<bool(const InputEvent&)> filter;
};

// The input of the run being played.
State& S() {
    return RunLocal<State>();
}

Touch* FindTouch(int fingerId) {
    for (Touch& t : S().touches)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

int FreeFingerId() {
    // Finished touches stay in the list until the next Update, so their ids still count as taken.
    // With ids 0 and 2 in use the result is 1.
    for (int id = 0;; ++id)
        if (!FindTouch(id))
            return id;
}

bool Finished(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// False when the event must wait for the next frame (its finger lifted this frame).
bool BeginTouch(std::int64_t source, Vec2 p) {
    State& s = S();
    // If source 7 goes up and down again in one batch, the second down waits, so readers get a
    // frame with the old touch ended before the new one begins.
    if (std::find(s.liftedThisFrame.begin(), s.liftedThisFrame.end(), source) != s.liftedThisFrame.end())
        return false;
    auto it = s.fingerOf.find(source);
    if (it != s.fingerOf.end()) {
        if (Touch* t = FindTouch(it->second)) { // a second down without an up: a move
            // Deltas add up, because several events may move the same touch in one frame: moves of
            // 3 and then 4 pixels give 7.
            t->deltaPosition += p - t->position;
            t->position = p;
            return true;
        }
    }
    Touch t;
    t.fingerId = FreeFingerId();
    t.position = t.startPosition = p;
    t.phase = TouchPhase::Began;
    s.touches.push_back(t);
    s.fingerOf[source] = t.fingerId;
    return true;
}

void MoveTouch(std::int64_t source, Vec2 p) {
    State& s = S();
    auto it = s.fingerOf.find(source);
    if (it == s.fingerOf.end())
        return;
    Touch* t = FindTouch(it->second);
    if (!t || Finished(*t))
        return;
    t->deltaPosition += p - t->position;
    t->position = p;
    // A touch that began this frame keeps Began even if it has moved since, so readers do not miss
    // its start.
    if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

void EndTouch(std::int64_t source, Vec2 p, TouchPhase phase) {
    State& s = S();
    auto it = s.fingerOf.find(source);
    if (it == s.fingerOf.end())
        return;
    if (Touch* t = FindTouch(it->second); t && !Finished(*t)) {
        t->deltaPosition += p - t->position;
        t->position = p;
        t->phase = phase;
    }
    // The source is forgotten at once, while the touch itself stays in the list with its final
    // phase until the next Update, so the game can see it end.
    s.fingerOf.erase(it);
    s.liftedThisFrame.push_back(source);
}

// Lets go of everything held, as if each touch, button and key had been released this frame. The
// touches end as Canceled rather than Ended, and the up flags are set only for what was really
// down.
void ReleaseAll() {
    State& s = S();
    for (auto& [source, finger] : s.fingerOf) {
        if (Touch* t = FindTouch(finger); t && !Finished(*t))
            t->phase = TouchPhase::Canceled;
        // Counts as lifted too, so a new touch from this source cannot begin before the next
        // Update.
        s.liftedThisFrame.push_back(source);
    }
    s.fingerOf.clear();
    for (int b = 0; b < Input::kMouseButtons; ++b)
        if (s.mouse[b]) {
            s.mouse[b] = false;
            s.mouseUp[b] = true;
        }
    for (size_t k = 0; k < kKeys; ++k)
        if (s.keys[k]) {
            s.keys[k] = false;
            s.keysUp[k] = true;
        }
}

// Returns false only when a touch has to wait for the next frame; the event must then be applied
// again later. Events that are out of range or change nothing return true and are used up.
bool Apply(const Event& e) {
    State& s = S();
    switch (e.type) {
    case Event::Type::TouchDown:
        return BeginTouch(e.source, e.position);
    case Event::Type::TouchMove:
        MoveTouch(e.source, e.position);
        return true;
    case Event::Type::TouchUp:
        EndTouch(e.source, e.position, TouchPhase::Ended);
        return true;
    case Event::Type::MousePosition:
        s.mousePosition = e.position;
        // The left button's touch follows the pointer. MoveTouch does nothing while no such touch
        // exists.
        MoveTouch(Input::kMouseSource, e.position);
        return true;
    case Event::Type::MouseButton: {
        if (e.code < 0 || e.code >= Input::kMouseButtons)
            return true;
        size_t b = static_cast<size_t>(e.code);
        // A repeated state is not a new press or release, so the one-frame flags stay as they are.
        if (s.mouse[b] == e.down)
            return true;
        // Tried before any button state changes: if the touch has to wait, the button still reads
        // as up, and the same event takes full effect when it is applied again.
        if (e.code == 0 && e.down && !BeginTouch(Input::kMouseSource, s.mousePosition))
            return false;
        // Press and release in one batch set both the down and the up flag, so a quick click is
        // seen although the button already reads as up.
        s.mouse[b] = e.down;
        (e.down ? s.mouseDown : s.mouseUp)[b] = true;
        if (e.code == 0 && !e.down)
            EndTouch(Input::kMouseSource, s.mousePosition, TouchPhase::Ended);
        return true;
    }
    case Event::Type::Key: {
        // Code 0 is refused as well, matching the readers, which accept only keys above
        // KeyCode::None.
        if (e.code <= 0 || e.code >= static_cast<int>(kKeys))
            return true;
        size_t k = static_cast<size_t>(e.code);
        if (s.keys[k] == e.down)
            return true;
        s.keys[k] = e.down;
        (e.down ? s.keysDown : s.keysUp)[k] = true;
        return true;
    }
    case Event::Type::Focus:
        if (s.focus == e.down)
            return true;
        s.focus = e.down;
        // Released before the event is raised, so handlers already see the touches canceled and
        // the keys up.
        if (!e.down)
            ReleaseAll();
        s.focusChanged.Invoke(e.down);
        return true;
    }
    return true;
}

void Push(Event e) {
    State& s = S();
    // The filter runs once, at feeding time. Events that Update puts back go straight into the
    // pending list and are not filtered again.
    if (s.filter && !s.filter(e))
        return;
    s.pending.push_back(e);
}

} // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::GetMouseButton(int b) {
    // The range test comes first, so an unknown button reads as false instead of indexing past the
    // array.
    return b >= 0 && b < kMouseButtons && S().mouse[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kMouseButtons && S().mouseDown[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kMouseButtons && S().mouseUp[static_cast<size_t>(b)];
}
Vec2 Input::mousePosition() {
    return S().mousePosition;
}

bool Input::GetKey(KeyCode k) {
    return k > KeyCode::None && k < KeyCode::Count && S().keys[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return k > KeyCode::None && k < KeyCode::Count && S().keysDown[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return k > KeyCode::None && k < KeyCode::Count && S().keysUp[static_cast<size_t>(k)];
}

bool Input::hasFocus() {
    return S().focus;
}
StaticEvent<bool>& Input::FocusChanged() {
    return S().focusChanged;
}

void Input::FeedTouchDown(std::int64_t source, Vec2 p) {
    Push({Event::Type::TouchDown, source, p, 0, true});
}
void Input::FeedTouchMove(std::int64_t source, Vec2 p) {
    Push({Event::Type::TouchMove, source, p, 0, false});
}
void Input::FeedTouchUp(std::int64_t source, Vec2 p) {
    Push({Event::Type::TouchUp, source, p, 0, false});
}
void Input::FeedMousePosition(Vec2 p) {
    Push({Event::Type::MousePosition, 0, p, 0, false});
}
void Input::FeedMouseButton(int button, bool down) {
    Push({Event::Type::MouseButton, 0, {}, button, down});
}
void Input::FeedKey(KeyCode key, bool down) {
    Push({Event::Type::Key, 0, {}, static_cast<int>(key), down});
}
void Input::FeedFocus(bool focused) {
    Push({Event::Type::Focus, 0, {}, 0, focused});
}

void Input::Feed(const InputEvent& e) {
    Push(e);
}
void Input::SetFeedFilter(std::function<bool(const InputEvent&)> filter) {
    S().filter = std::move(filter);
}

void Input::Update() {
    State& s = S();
    // Touches that ended in the last Update have been visible for one frame and go now, which also
    // frees their finger ids.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), Finished), s.touches.end());
    for (Touch& t : s.touches) {
        // The phase and delta start from rest; the events applied below set them again for touches
        // that move or end.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.liftedThisFrame.clear();

    std::vector<Event> events;
    // The queue is emptied before anything is applied, so events fed by a FocusChanged handler
    // wait for the next Update and do not change the list being walked.
    events.swap(s.pending);
    size_t i = 0;
    // Stops at the first event that must wait, so later ones cannot overtake it. From up 7, down
    // 7, move 7, the up is applied and the other two are kept in order.
    for (; i < events.size(); ++i)
        if (!Apply(events[i]))
            break;
    // What waits for a finger that lifted this frame goes first next frame.
    s.pending.insert(s.pending.begin(), events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
}

} // namespace sawfly
