#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sawfly {

// The kinds of player the autoplayer can be. `expert` sees the whole track ahead and reacts
// at once; `casual` and `novice` play as people do; `idle` and `sweep` are baselines that
// do not look at the game at all (not offered in the usage).
enum class PlayerSkill { novice, casual, expert, idle, sweep };

const char* SkillName(PlayerSkill skill);
std::optional<PlayerSkill> SkillNamed(std::string_view name);
// "novice,casual" or "all" (the three offered skills); nullopt on an unknown name.
std::optional<std::vector<PlayerSkill>> SkillList(std::string_view names);

// How a player of a skill plays. Times are in frames of 1/60 s.
struct PlayerModel {
    PlayerSkill skill = PlayerSkill::expert;
    // Reacts only to what the main camera shows, this long after it came into view.
    bool seesOnlyScreen = false;
    int reactionFrames = 0;
    int reactionJitterFrames = 0; // a uniform spread on top, drawn per thing seen
    // A hazard noticed late now and then: this share of them, this much later.
    float lateHazardShare = 0;
    int lateHazardFrames = 0;
    // This share of figures, gates and health pickups goes unnoticed.
    float missShare = 0;
    // Where a thing is believed to be: off sideways by a normal spread of this many units.
    float aimSpread = 0;
    // The steering finger's top speed, in screen widths a second (0: no limit).
    float fingerSpeed = 0;
    // End game: a swipe every `swipeEvery` frames plus up to `swipeJitter` more, each lasting
    // `swipeFrames`.
    int swipeEvery = 20;
    int swipeJitter = 0;
    int swipeFrames = 6;

    static PlayerModel For(PlayerSkill skill);
};

} // namespace sawfly
