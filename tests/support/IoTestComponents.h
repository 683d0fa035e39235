/*
 * Gives tests components whose fields can be stored, loaded and compared, and whose hooks leave a
 * trace. VisitFields hands the stored members to a visitor under their names, while the hooks
 * inherited from IoLogged go through the virtual Log into one shared list, so a test can check
 * their order. RegisterIoTestComponents makes the types known to the component registry and has to
 * run before anything looks them up there. CountObjects and TempFolder serve the surroundings: the
 * first shows what is alive in a world, the second holds files on disk.
 */
#pragma once
// Small components with one field of each stored kind, for the scene file tests.
#include "platform/io/ComponentRegistry.h"
#include "platform/io/Fields.h"
#include "platform/scene/World.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace sawfly::iotest {

// One list for the whole process, shared by all sources that include this header. Nothing here
// empties it, so a test that compares the full log clears it through the returned reference first.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v)
        s += (s.empty() ? "" : " ") + x;
    return s;
}

struct IoInfo {
    float Time = 1.5f;
    std::vector<int> Stars{1, 2};
    void VisitFields(FieldVisitor& v) {
        Field(v, "Time", Time);
        Field(v, "Stars", Stars);
    }
    // Compares Time and Stars member by member, so whole values and vectors of them can be checked
    // at once.
    bool operator==(const IoInfo&) const = default;
};

enum class IoMode { Walk, Run, Fly };
} // namespace sawfly::iotest
// The inner namespace is closed around this line because a specialization must be declared in a
// namespace that encloses the template's own. The range 0 to 2 covers Walk to Fly; a new
// enumerator needs a higher upper bound.
template <> inline constexpr sawfly::StoredRange sawfly::kStoredRange<sawfly::iotest::IoMode>{0, 2};
namespace sawfly::iotest {

// Not a Component itself, so a Ref to it has to reach a component through an interface it
// implements, as IoHealth does.
class IoKillable {
  public:
    virtual ~IoKillable() = default;
    virtual int Lives() const = 0;
};

inline const AssetKind kIoMeshKind{"Mesh"};

// Logs its hooks as "Hook:ObjectName".
class IoLogged : public Component {
  public:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("Enable"); }
    void Start() override { Log("Start"); }
    // Logs the first update only, so the log does not depend on how many frames a test runs.
    void Update() override {
        if (!updated_)
            Log("Update");
        updated_ = true;
    }
    void OnDestroy() override { Log("Destroy"); }

  protected:
    virtual void Log(const char* hook) { HookLog().push_back(std::string(hook) + ":" + gameObject().name); }

  private:
    bool updated_ = false;
};

class IoHealth : public IoLogged, public IoKillable {
    SAWFLY_COMPONENT(IoHealth)
  public:
    int Lifes = 3;
    int Lives() const override { return Lifes; }
    void VisitFields(FieldVisitor& v) override { Field(v, "Lifes", Lifes); }
};

class IoMover : public IoLogged {
    SAWFLY_COMPONENT(IoMover)
  public:
    float Speed = 2;
    int Count = 5;
    bool Flag = false;
    std::string Label = "mover";
    double Precise = 0.25;
    IoMode Mode = IoMode::Walk;
    Vec3 Offset{0};
    Quat Turn{1, 0, 0, 0};
    Color Tint{1, 1, 1, 1};
    Color32 Tint32{10, 20, 30, 255};
    Ref<GameObject> Target;
    Ref<Transform> Anchor;
    Ref<IoHealth> Health;
    Ref<IoKillable> Killable;
    std::vector<Ref<GameObject>> Levels;
    IoInfo Info;
    std::vector<IoInfo> Infos;
    std::array<float, 2> Range{0.5f, 1.5f};
    std::string Mesh;

    void VisitFields(FieldVisitor& v) override {
        Field(v, "Speed", Speed);
        Field(v, "Count", Count);
        Field(v, "Flag", Flag);
        Field(v, "Label", Label);
        Field(v, "Precise", Precise);
        Field(v, "Mode", Mode);
        Field(v, "Offset", Offset);
        Field(v, "Turn", Turn);
        Field(v, "Tint", Tint);
        Field(v, "Tint32", Tint32);
        Field(v, "Target", Target);
        Field(v, "Anchor", Anchor);
        Field(v, "Health", Health);
        Field(v, "Killable", Killable);
        Field(v, "Levels", Levels);
        Field(v, "Info", Info);
        Field(v, "Infos", Infos);
        Field(v, "Range", Range);
        // The member is a plain string, but it is visited as an asset of kind "Mesh" rather than
        // as text like Label.
        v.Asset("Mesh", Mesh, kIoMeshKind);
    }

  protected:
    // The creation hook also shows what the fields held by then.
    void Log(const char* hook) override {
        std::string line = std::string(hook) + ":" + gameObject().name;
        // Awake alone gets the extra text. An object "Box" with no target and the default speed
        // logs "Awake:Box(target=-,speed=2.000000)", since to_string writes six decimals.
        if (std::string(hook) == "Awake")
            line += "(target=" + (Target ? Target->name : std::string("-")) +
                    ",speed=" + std::to_string(Speed) + ")";
        HookLog().push_back(line);
    }
};

// No fields; marks objects.
class IoMarker : public IoLogged {
    SAWFLY_COMPONENT(IoMarker)
};

inline void RegisterIoTestComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<IoHealth>();
    r.Register<IoMover>();
    r.Register<IoMarker>();
}

// Objects and components alive in the world.
inline size_t CountObjects(const World& w) {
    size_t n = 0;
    for (auto& s : w.scenes()) {
        // Walks each scene depth first with its own stack, starting from the roots, so inactive
        // children are counted too.
        std::vector<GameObject*> stack(s->GetRootGameObjects().begin(), s->GetRootGameObjects().end());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            ++n;
            for (Transform* c : g->transform().children())
                stack.push_back(&c->gameObject());
        }
    }
    return n + w.ComponentCount();
}

// A folder of its own under the system temp folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        static int counter = 0;
        // The process id keeps parallel test runs apart, and the counter keeps folders within one
        // process apart.
        path_ = std::filesystem::temp_directory_path() /
                ("sawfly-io-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code a failed removal is ignored; the throwing form could end the program
        // from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }
    void Write(const std::string& relative, const std::string& text) const {
        auto p = path_ / relative;
        // The stream does not create folders, so those in `relative` are made first. An existing
        // file is replaced, and binary mode keeps line ends as given.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

  private:
    std::filesystem::path path_;
};

} // namespace sawfly::iotest
