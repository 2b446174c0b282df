// Reading the ideas off a played solution.
#include "tools/levels/solution_ideas.h"

#include <stdexcept>

#include "mechanics/rules/rules.h"

namespace levels {

// Replays the taps in order on a copy of the start board and gathers the ideas as bit flags.
// Blocked pushers are read from the start position alone, whether or not a tap ever uses them; the
// other ideas come from the effect of each tap.
Ideas ideasOf(const rules::Board& start, const std::vector<rules::Tap>& taps) {
  Ideas ideas = 0;
  for (int i = 0; i < rules::kCellCount; ++i)
    if (rules::contentOf(start.code(i)) == rules::Content::Pusher && !rules::armCanExtend(start, rules::cellAt(i)))
      ideas |= kBlockedPusher;
  rules::Board board = start;
  for (const rules::Tap& tap : taps) {
    // The shoved piece is looked up before the tap is applied, while it still stands on its old
    // cell. Empty means nothing was shoved, and then an extension adds no idea.
    const rules::Content shovedContent = [&] {
      const rules::TapOutcome peek = rules::tapOutcome(board, tap);
      return peek.shoved ? board.content(peek.shoved->from) : rules::Content::Empty;
    }();
    const rules::TapOutcome outcome = rules::applyTap(board, tap);
    switch (outcome.effect) {
      case rules::TapEffect::Extended:
        if (shovedContent == rules::Content::Block) ideas |= kPushBlock;
        if (shovedContent == rules::Content::Pusher) ideas |= kPushPusher;
        break;
      case rules::TapEffect::Retracted: ideas |= kRetract; break;
      case rules::TapEffect::Blocked:
      case rules::TapEffect::Ignored:
        throw std::invalid_argument("the tap on " + rules::tapText(tap) + " moves nothing");
    }
  }
  return ideas;
}

std::string ideasText(Ideas ideas) {
  static constexpr std::pair<Idea, const char*> kNames[] = {
      {kPushBlock, "push block"}, {kBlockedPusher, "blocked pusher"}, {kRetract, "retract"}, {kPushPusher, "push pusher"}};
  std::string text;
  // Names follow the table's order, so kRetract with kPushBlock reads "push block, retract".
  for (const auto& [idea, name] : kNames)
    if (ideas & idea) text += (text.empty() ? "" : ", ") + std::string(name);
  return text.empty() ? "none" : text;
}

}  // namespace levels
