#include "machine/stepper.h"

#include <atomic>

namespace zelvo {

namespace {

quint32 intern(QHash<QString, quint32> &ids, std::vector<QString> &texts, const QString &text)
{
    const auto found = ids.constFind(text);
    if (found != ids.constEnd())
        return *found;
    const quint32 id = quint32(texts.size());
    ids.insert(text, id);
    texts.push_back(text);
    return id;
}

} // namespace

void CompiledTable::update(const RuleTable &rules, int total)
{
    if (total == this->total()) {
        bool unchanged = true;
        for (int slot = 1; slot <= total && unchanged; ++slot) {
            // The parse leaves a slot that keeps its text alone, so an
            // unchanged slot still shares its characters with the copy
            // taken at the last compile.
            unchanged = rules.sameSlot(slot, rules_[std::size_t(slot - 1)]);
        }
        if (unchanged)
            return;
    }

    rules_.clear();
    for (int slot = 1; slot <= total; ++slot) {
        rules_.push_back(rules.slot(slot));
    }
    stateIds_.clear();
    symbolIds_.clear();
    stateTexts_.clear();
    symbolTexts_.clear();
    for (const Slot &rule : rules_)
        intern(stateIds_, stateTexts_, rule[0]);
    ruleStates_ = stateCount();
    for (const Slot &rule : rules_)
        intern(stateIds_, stateTexts_, rule[4]);
    for (const Slot &rule : rules_)
        intern(symbolIds_, symbolTexts_, rule[1]);
    ruleSymbols_ = symbolCount();
    for (const Slot &rule : rules_)
        intern(symbolIds_, symbolTexts_, rule[2]);
    unitIds_.fill(symbolCount());
    for (quint32 id = 0; id < symbolCount(); ++id) {
        const QString &text = symbolTexts_[id];
        if (text.size() == 1 && text.front().unicode() < unitIds_.size())
            unitIds_[text.front().unicode()] = id;
    }
    static std::atomic<quint64> compiles{0};
    generation_ = ++compiles;

    const std::size_t entries = std::size_t(ruleStates_ + 1) * columns();
    actions_.assign(entries, Action{});
    nextStates_.assign(entries, 0);
    slots_.assign(entries, 0);
    // Filling in table order and keeping the first entry of each pair gives
    // the first matching rule.
    for (int slot = 1; slot <= total; ++slot) {
        const Slot &rule = rules_[std::size_t(slot - 1)];
        const quint32 at = entry(stateId(rule[0]), symbolId(rule[1]));
        Action &action = actions_[at];
        if (action.kind != NoRule)
            continue;
        nextStates_[at] = stateId(rule[4]);
        slots_[at] = quint16(slot);
        action.nextRow = rowOf(nextStates_[at]);
        action.write = quint16(symbolId(rule[2]));
        const Move move = rules.moves[std::size_t(slot)];
        action.kind = move == Move::Stop ? Stop : Go;
        action.delta = qint8(delta(move));
    }
}

} // namespace zelvo
