// Applying term texts to sections, shared by the section's and the set's readers.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <functional>

class TConfigManager;
class TConfigSection;

enum class TTermApply : quint8 {
  Applied,   // every term was applied
  Skipped,   // a term named a parameter or section that is not held; the rest was applied
  Malformed, // a term could not be split or named the wrong section: the reading ends here
  Gone,      // a change handler freed the section: the rest of its terms are skipped
};

// Applies the parameter terms of body to the section's parameters through their value
// readers; errors of a value leave through it.
TTermApply applyParamTerms(TConfigSection& section, QStringView body, bool ignorSynchMode);

// The section a section term of that name goes to; nullptr skips the term. Setting reject
// makes the term malformed.
using TSectionPicker = std::function<TConfigSection*(QStringView name, bool& reject)>;

// Applies the section terms of rest, each to the section pick gives. A section that a change
// handler frees is skipped like one the set does not hold, and the later terms are still
// applied; a freed set ends the reading. Afterwards (also when a value raised) the set's change
// handler runs when the set is unlocked, unless the text was malformed or the set is gone. True
// when every term was applied.
bool applySectionTerms(TConfigManager* set, QStringView rest, bool ignorSynchMode, const TSectionPicker& pick);
