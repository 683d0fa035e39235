/*
 * Turns operation names stored as text into calls on the HUD through one lookup table. Awake
 * reports unknown names and, like Start, tries to attach Run to the button's click. Run looks the
 * names up again, calls the main operation, then the follow-ups, and hides the listed objects
 * last.
 */
#include "game/presentation/HudControlBinding.h"

#include "game/presentation/hudManager.h"
#include "platform/io/Fields.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

#include <functional>
#include <map>

namespace sawfly {

namespace {

// The HUD, the control's argument and its duration.
using Operation = std::function<void(hudManager&, const std::string&, float)>;

// The table is built on the first call and never changed, so an iterator into it outlives the
// component that looked it up. Pause takes any argument but "false" as true, the empty one
// included.
const std::map<std::string, Operation>& Operations() {
    static const std::map<std::string, Operation> ops{
        {"Play", [](hudManager& h, const std::string&, float) { h.Play(); }},
        {"Pause", [](hudManager& h, const std::string& a, float) { h.Pause(a != "false"); }},
        {"TogglePause", [](hudManager& h, const std::string&, float) { h.TogglePause(); }},
        {"ResetThisLevel", [](hudManager& h, const std::string&, float) { h.ResetThisLevel(); }},
        {"LoadNextLevel", [](hudManager& h, const std::string&, float) { h.LoadNextLevel(); }},
        {"ExitTheGame", [](hudManager& h, const std::string&, float) { h.ExitTheGame(); }},
        {"ApplyGameMultiplier", [](hudManager& h, const std::string&, float) { h.ApplyGameMultiplier(); }},
        {"ResetAndRestart", [](hudManager& h, const std::string&, float) { h.ResetAndRestart(); }},
        {"ChangeSound", [](hudManager& h, const std::string&, float) { h.ChangeSound(); }},
        {"SetVibration", [](hudManager& h, const std::string&, float) { h.SetVibration(); }},
        {"ChangeCanvasMode", [](hudManager& h, const std::string&, float) { h.ChangeCanvasMode(); }},
        {"ChangeCameraMode", [](hudManager& h, const std::string&, float) { h.ChangeCameraMode(); }},
        {"ChangeGameSkin", [](hudManager& h, const std::string&, float) { h.ChangeGameSkin(); }},
        {"ChangeDroneSkin", [](hudManager& h, const std::string&, float) { h.ChangeDroneSkin(); }},
        {"OpenURL", [](hudManager& h, const std::string& a, float) { h.OpenURL(a); }},
        {"OpenWebsite", [](hudManager& h, const std::string&, float) { h.OpenWebsite(); }},
        {"ShowFakeLoad", [](hudManager& h, const std::string&, float) { h.ShowFakeLoad(); }},
        {"ShowPopUPMessage",
         [](hudManager& h, const std::string& a, float seconds) { h.ShowPopUPMessage(a, seconds); }},
    };
    return ops;
}

} // namespace

bool HudControlBinding::IsOperation(const std::string& name) {
    return Operations().count(name) != 0;
}

// An unknown name is only logged here; the button is bound regardless and Run deals with the name.
void HudControlBinding::Awake() {
    if (!IsOperation(operation))
        Log::Write("No HUD operation named \"" + operation + "\" on " + gameObject().name);
    for (const std::string& next : then)
        if (!IsOperation(next))
            Log::Write("No HUD operation named \"" + next + "\" on " + gameObject().name);
    Bind();
}

// The button may be added after this component; Start tries again.
void HudControlBinding::Start() {
    Bind();
}

// A button already held ends the call at once, so Awake and Start together add just one listener.
void HudControlBinding::Bind() {
    if (button_)
        return;
    button_ = GetComponent<Button>();
    if (button_)
        button_->onClick.AddListener(this, [this] { Run(); });
}

// The listener holds a plain pointer to this component, so it must go before the component does.
void HudControlBinding::OnDestroy() {
    if (button_)
        button_->onClick.RemoveListener(this);
}

void HudControlBinding::Run() {
    auto it = Operations().find(operation);
    // An unknown main operation cancels the whole click: no follow-ups run and nothing is hidden.
    if (it == Operations().end())
        return;
    // Kept across the call: an operation may reload scenes.
    std::vector<Ref<GameObject>> hide = hideOnClick;
    // Copied for the same reason as the list above: the loop below must not read members after the
    // call.
    const std::vector<std::string> next = then;
    const float seconds = duration;
    it->second(*hudManager::Instance(), argument, seconds);
    // Unknown follow-ups are skipped one by one. They get an empty argument, so a "Pause" here
    // always pauses. The HUD is fetched anew for each call instead of being held across
    // operations.
    for (const std::string& name : next) {
        auto op = Operations().find(name);
        if (op != Operations().end())
            op->second(*hudManager::Instance(), {}, seconds);
    }
    // An operation may have destroyed some of these objects, so each reference is tested first.
    for (auto& g : hide)
        if (g)
            g->SetActive(false);
}

void HudControlBinding::VisitFields(FieldVisitor& v) {
    Field(v, "operation", operation);
    Field(v, "argument", argument);
    Field(v, "hideOnClick", hideOnClick);
    Field(v, "duration", duration);
    Field(v, "then", then);
}

} // namespace sawfly
