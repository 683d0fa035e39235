#pragma once
#include <cstdint>
#include <vector>

namespace sawfly {

class DroneColorManager;
class EnemyBoss;
class GameObject;
class Renderer;
class Transform;
class World;

// Names of the decorations' and the wind dust's assets.
struct AmbientAssetNames {
    static constexpr const char* kFlagController = "AmbientFlag";
    static constexpr const char* kFlagSpeed = "Multiplier";
    static constexpr const char* kDustCloud[2] = {"WindDust_white_cloud", "WindDust_Dark_cloud"};
    static constexpr const char* kDustSlash1[2] = {"WindDust_white_slash_circle_1",
                                                   "WindDust_Dark_slash_circle_1"};
    static constexpr const char* kDustSlash2[2] = {"WindDust_white_slash_circle_2",
                                                   "WindDust_Dark_slash_circle_2"};
};

// Registers the decorations' meshes, materials and flag clip, and the dust's textures and
// materials. Idempotent; the game must call it before a level scene loads.
void RegisterAmbientContent();

// Decorations on the land beside a track running along +Z from `fromZ` to `toZ` (level
// space, the track `trackWidth` wide and centred on x 0, its land at `groundY`): windmills whose
// sails spin, balloons that bob, birds that sweep to and fro, waving flags, and a hot-air
// balloon that drifts into place when the level starts. The same `seed` lays the same
// decorations; the game's random source is left alone. Returns their container.
GameObject* AddTrackDecorations(World& w, Transform* levelRoot, float fromZ, float toZ, float trackWidth,
                                float groundY, std::uint32_t seed);

// Wind dust streaming past the rig: a cloud and two slash circles, white or dark as the theme
// says, emitted around a point ahead of `rigRoot` into the world (so they fall behind as the rig
// flies on). Returns the effect's object.
GameObject* AddWindDust(World& w, Transform* rigRoot);

// A figure taking its colour from the theme's enemy materials at start-up. `color` is the
// part drawn first, `color_2` (may be null) the second; `otherParts` are dressed
// the same. The boss is tinted instead, and tints the boss icon.
void AddColorInfo(GameObject& figure, Renderer* color, Renderer* color_2, bool isBoss,
                  const std::vector<Renderer*>& otherParts = {});

// The jelly figure's template: its walking body takes the drawn material, with its limbs and
// the still model the saw cuts (so the halves match); the eyes keep theirs.
void AddJellyColorInfo(GameObject& jelly);

// The boss: its animated body is tinted and its fallen model shares the tint.
void AddBossColorInfo(EnemyBoss& boss);

// The drone of the game-over panel wears the body material of this drone's skin.
void AddGameOverPicture(DroneColorManager& drone);

} // namespace sawfly
