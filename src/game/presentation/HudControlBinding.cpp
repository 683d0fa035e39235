#include "game/presentation/HudControlBinding.h"

#include "game/presentation/hudManager.h"
#include "platform/io/Fields.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

#include <functional>
#include <map>

namespace sawfly {

namespace {

using Operation = std::function<void(hudManager&, const std::string&)>;

const std::map<std::string, Operation>& Operations() {
    static const std::map<std::string, Operation> ops{
        {"Play", [](hudManager& h, const std::string&) { h.Play(); }},
        {"Pause", [](hudManager& h, const std::string& a) { h.Pause(a != "false"); }},
        {"TogglePause", [](hudManager& h, const std::string&) { h.TogglePause(); }},
        {"ResetThisLevel", [](hudManager& h, const std::string&) { h.ResetThisLevel(); }},
        {"LoadNextLevel", [](hudManager& h, const std::string&) { h.LoadNextLevel(); }},
        {"ExitTheGame", [](hudManager& h, const std::string&) { h.ExitTheGame(); }},
        {"ApplyGameMultiplier", [](hudManager& h, const std::string&) { h.ApplyGameMultiplier(); }},
        {"ResetAndRestart", [](hudManager& h, const std::string&) { h.ResetAndRestart(); }},
        {"ChangeSound", [](hudManager& h, const std::string&) { h.ChangeSound(); }},
        {"SetVibration", [](hudManager& h, const std::string&) { h.SetVibration(); }},
        {"ChangeCanvasMode", [](hudManager& h, const std::string&) { h.ChangeCanvasMode(); }},
        {"ChangeCameraMode", [](hudManager& h, const std::string&) { h.ChangeCameraMode(); }},
        {"ChangeGameSkin", [](hudManager& h, const std::string&) { h.ChangeGameSkin(); }},
        {"ChangeDroneSkin", [](hudManager& h, const std::string&) { h.ChangeDroneSkin(); }},
        {"OpenURL", [](hudManager& h, const std::string& a) { h.OpenURL(a); }},
        {"ShowFakeLoad", [](hudManager& h, const std::string&) { h.ShowFakeLoad(); }},
    };
    return ops;
}

} // namespace

bool HudControlBinding::IsOperation(const std::string& name) {
    return Operations().count(name) != 0;
}

void HudControlBinding::Awake() {
    if (!IsOperation(operation))
        Log::Write("No HUD operation named \"" + operation + "\" on " + gameObject().name);
    Bind();
}

// The button may be added after this component; Start tries again.
void HudControlBinding::Start() {
    Bind();
}

void HudControlBinding::Bind() {
    if (button_)
        return;
    button_ = GetComponent<Button>();
    if (button_)
        button_->onClick.AddListener(this, [this] { Run(); });
}

void HudControlBinding::OnDestroy() {
    if (button_)
        button_->onClick.RemoveListener(this);
}

void HudControlBinding::Run() {
    auto it = Operations().find(operation);
    if (it == Operations().end())
        return;
    // Kept across the call: an operation may reload scenes.
    std::vector<Ref<GameObject>> hide = hideOnClick;
    it->second(*hudManager::Instance(), argument);
    for (auto& g : hide)
        if (g)
            g->SetActive(false);
}

void HudControlBinding::VisitFields(FieldVisitor& v) {
    Field(v, "operation", operation);
    Field(v, "argument", argument);
    Field(v, "hideOnClick", hideOnClick);
}

} // namespace sawfly
