/*
 * Turns a percentage into one visible child object. EatTheCake and FinalReset only store the
 * number; the next Update works out the matching state and swaps the shown object. Start must run
 * first, because it sets the divisor, and Update does nothing while that is zero.
 */
#include "game/endgame/VariousStates.h"

#include "game/core/GameController.h"
#include "platform/io/Fields.h"
#include "platform/render/MeshRenderer.h"

namespace sawfly {

namespace {

void Show(const Ref<Transform>& t, bool on) {
    if (Transform* s = t.Get())
        s->gameObject().SetActive(on);
}

} // namespace

void VariousStates::Awake() {
    GC = GameController::Instance();
}

void VariousStates::Start() {
    // Replaces any stored list with the children in their own order and hides them, so that only
    // the first is switched on below.
    if (automate) {
        list.clear();
        for (Transform* child : transform().children()) {
            child->gameObject().SetActive(false);
            list.emplace_back(child);
        }
    }
    if (!list.empty()) {
        Show(list[0], true);
        // Whole-number division: 4 states give 25 points each, 8 give 12. More than 100 states
        // would give 0, which stops Update.
        divisor = 100 / static_cast<int>(list.size());
    }
    ColorSwitch();
}

void VariousStates::Update() {
    if (divisor <= 0)
        return;
    const int count = static_cast<int>(list.size());
    // Eaten past its last state, the cake shows nothing until a refill brings a state back.
    const bool shown = index >= 0 && index < count && list[static_cast<size_t>(index)] &&
                       list[static_cast<size_t>(index)]->gameObject().activeSelf();
    if (shown && (100.f - percentage) / static_cast<float>(divisor) == static_cast<float>(index))
        return;
    // The eaten part is cut to a whole number before dividing: with 4 states, 60 percent left
    // gives 40 / 25 = 1, the second state.
    int next = static_cast<int>(100.f - percentage) / divisor;
    if (next < 0)
        next = 0; // a percentage above 100 shows the cake whole
    if (next == index && shown)
        return; // already shown
    if (index >= 0 && index < count)
        Show(list[static_cast<size_t>(index)], false);
    index = next;
    // With 4 states, 0 percent gives 100 / 25 = 4, one past the end. The old state is already
    // hidden, so nothing shows, and index steps back to 3.
    if (index < count)
        Show(list[static_cast<size_t>(index)], true);
    else
        index -= 1;
}

void VariousStates::EatTheCake(float newVal) {
    percentage = newVal * 100.f;
}

float VariousStates::FinalReset() {
    const float before = percentage;
    // The picture changes at the next Update, not here.
    percentage = 100;
    return before;
}

void VariousStates::ColorSwitch() {
    auto copy = [](const Ref<MeshRenderer>& source, const std::vector<Ref<MeshRenderer>>& targets, size_t i) {
        MeshRenderer* from = source.Get();
        MeshRenderer* to = i < targets.size() ? targets[i].Get() : nullptr;
        if (from && to)
            to->SetMaterial(from->material());
    };
    // The outer list sets the number of rounds; entries of the other two beyond its length keep
    // their materials, and shorter lists are skipped over.
    for (size_t i = 0; i < allOuter.size(); ++i) {
        copy(outer_source, allOuter, i);
        copy(inner_source, allInner, i);
        copy(tube_source, allTubes, i);
    }
}

void VariousStates::VisitFields(FieldVisitor& v) {
    Field(v, "percentage", percentage);
    Field(v, "automate", automate);
    Field(v, "Paint0", Paint0);
    Field(v, "main", main);
    Field(v, "list", list);
    Field(v, "divisor", divisor);
    Field(v, "index", index);
    Field(v, "outer_source", outer_source);
    Field(v, "inner_source", inner_source);
    Field(v, "tube_source", tube_source);
    Field(v, "allOuter", allOuter);
    Field(v, "allInner", allInner);
    Field(v, "allTubes", allTubes);
}

} // namespace sawfly
