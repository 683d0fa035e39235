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

PlayerModel PlayerModel::For(PlayerSkill skill) {
    PlayerModel m;
    m.skill = skill;
    switch (skill) {
    case PlayerSkill::expert:
    case PlayerSkill::idle:
    case PlayerSkill::sweep:
        break;
    case PlayerSkill::casual:
        m.seesOnlyScreen = true;
        m.reactionFrames = 15; // 250 ms
        m.reactionJitterFrames = 12;
        m.lateHazardShare = 0.2f;
        m.lateHazardFrames = 24;
        m.missShare = 0.15f;
        m.aimSpread = 0.35f;
        m.fingerSpeed = 1.6f;
        m.swipeEvery = 22;
        m.swipeJitter = 8;
        m.swipeFrames = 8;
        break;
    case PlayerSkill::novice:
        m.seesOnlyScreen = true;
        m.reactionFrames = 24; // 400 ms
        m.reactionJitterFrames = 18;
        m.lateHazardShare = 0.35f;
        m.lateHazardFrames = 36;
        m.missShare = 0.2f;
        m.aimSpread = 0.45f;
        m.fingerSpeed = 1.2f;
        m.swipeEvery = 28;
        m.swipeJitter = 12;
        m.swipeFrames = 12;
        break;
    }
    return m;
}

} // namespace sawfly
