#include "app/common/PlayerModel.h"

namespace sawfly {

const char* SkillName(PlayerSkill skill) {
    switch (skill) {
    case PlayerSkill::novice:
        return "novice";
    case PlayerSkill::casual:
        return "casual";
    case PlayerSkill::expert:
        return "expert";
    case PlayerSkill::idle:
        return "idle";
    case PlayerSkill::sweep:
        return "sweep";
    }
    return "?";
}

std::optional<PlayerSkill> SkillNamed(std::string_view name) {
    for (PlayerSkill s : {PlayerSkill::novice, PlayerSkill::casual, PlayerSkill::expert, PlayerSkill::idle,
                          PlayerSkill::sweep})
        if (name == SkillName(s))
            return s;
    return std::nullopt;
}

std::optional<std::vector<PlayerSkill>> SkillList(std::string_view names) {
    if (names == "all")
        return std::vector<PlayerSkill>{PlayerSkill::novice, PlayerSkill::casual, PlayerSkill::expert};
    std::vector<PlayerSkill> list;
    while (true) {
        const size_t comma = names.find(',');
        auto skill = SkillNamed(names.substr(0, comma));
        if (!skill)
            return std::nullopt;
        bool twice = false;
        for (PlayerSkill s : list)
            twice = twice || s == *skill;
        if (!twice)
            list.push_back(*skill);
        if (comma == std::string_view::npos)
            return list;
        names.remove_prefix(comma + 1);
    }
}

namespace {

// The human skills, a row each, in the order of PlayerModel's fields (times in frames of
// 1/60 s: casual reacts after 250 ms, the novice after 400 ms). Every other skill plays
// with the defaults: it sees everything and reacts at once.
// clang-format off
constexpr PlayerModel kHumanPlayers[] = {
    //                    screen reaction late hazard   miss   aim    finger swipe every
    //                    only   +jitter  share +frames share  spread speed  +jitter, frames
    {PlayerSkill::casual, true,  15, 12,  0.20f, 24,    0.15f, 0.35f, 1.6f,  22, 8,  8},
    {PlayerSkill::novice, true,  24, 18,  0.35f, 36,    0.20f, 0.45f, 1.2f,  28, 12, 12},
};
// clang-format on

} // namespace

PlayerModel PlayerModel::For(PlayerSkill skill) {
    for (const PlayerModel& m : kHumanPlayers)
        if (m.skill == skill)
            return m;
    PlayerModel m;
    m.skill = skill;
    return m;
}

} // namespace sawfly
