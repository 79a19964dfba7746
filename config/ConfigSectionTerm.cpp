// The term text of a section: writing its parameters' terms and applying section terms, and
// the reading loops shared with the set's reader.
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "config/TermApply_p.h"
#include "config/TermText.h"

namespace {

// The pointer is used here only as an address, so the check also works for an object already
// freed. The caller must have taken the serial while the object was alive.
bool isLive(const TObject* object, quint64 serial)
{
  return TObject::liveObject(reinterpret_cast<quintptr>(object), serial) != nullptr;
}

} // namespace

// Terms are applied one at a time, with no rollback: a malformed term ends the walk, but the
// values set before it stay.
TTermApply applyParamTerms(TConfigSection& section, QStringView body, bool ignorSynchMode)
{
  const quint64 serial = section.objectSerial();
  TTermApply result = TTermApply::Applied;
  while (true) {
    const QStringView term = nextTerm(body);
    if (term.isEmpty())
      return result;
    QStringView name;
    QStringView value;
    if (!splitTerm(term, name, value) || name.isEmpty())
      return TTermApply::Malformed;
    TConfigParam* param = section.find(name);
    if (!param) {
      // This result sticks: later terms that apply do not turn it back to Applied.
      result = TTermApply::Skipped;
      continue;
    }
    param->UnserializeErlang(value, ignorSynchMode);
    // A change handler may have freed the section (and with it the parameters).
    if (!isLive(&section, serial))
      return TTermApply::Gone;
  }
}

bool applySectionTerms(TConfigManager* set, QStringView rest, bool ignorSynchMode, const TSectionPicker& pick)
{
  const quint64 setSerial = set ? set->objectSerial() : 0;
  TTermApply result = TTermApply::Applied;
  // Notifies the set once for the whole text rather than per section. A malformed text, a freed or
  // locked set, or an empty handler gets no call.
  const auto finish = [&] {
    if (result == TTermApply::Malformed || !set || !isLive(set, setSerial) || set->Locked() || !set->fOnChanged)
      return;
    // Calls a copy, since the handler may replace fOnChanged or free the set while it runs.
    const TConfigNotifyEvent handler = set->fOnChanged;
    handler(set);
  };
  try {
    while (true) {
      const QStringView term = nextTerm(rest);
      if (term.isEmpty())
        break;
      QStringView name;
      QStringView body;
      bool reject = false;
      TConfigSection* section = splitTerm(term, name, body) && !name.isEmpty() ? pick(name, reject) : nullptr;
      if (name.isEmpty() || reject) {
        result = TTermApply::Malformed;
        break;
      }
      const TTermApply applied = section ? applyParamTerms(*section, body, ignorSynchMode) : TTermApply::Skipped;
      if (set && !isLive(set, setSerial))
        return false; // a change handler freed the set
      // Gone becomes Skipped because the set itself is alive and the terms that follow can still
      // be applied.
      if (applied != TTermApply::Applied)
        result = applied == TTermApply::Gone ? TTermApply::Skipped : applied;
      if (applied == TTermApply::Malformed)
        break;
    }
  } catch (...) {
    // Sections applied before the exception have already changed, so the set is notified before it
    // goes on to the caller.
    finish();
    throw;
  }
  finish();
  return result == TTermApply::Applied;
}

bool TConfigSection::appendTerm(QString& out, bool onlychanged, bool resetchangedflag, bool ignorsynchmode)
{
  const qsizetype start = out.size();
  if (!out.isEmpty() && !out.endsWith(u'['))
    out += u',';
  out += u'{' % fName % u",[";
  bool any = false;
  // The call stands left of the || so that short-circuiting cannot leave out the parameters after
  // the first one written.
  for (const auto& param : fParams)
    any = param->appendTerm(out, onlychanged, resetchangedflag, ignorsynchmode) || any;
  if (!any) {
    // Takes back the comma and the opening too, so out is exactly as the caller passed it.
    out.truncate(start);
    return false;
  }
  out += u"]}";
  return true;
}

QString TConfigSection::SerializeErlang(bool onlychanged, bool resetchangedflag, bool ignorsynchmode)
{
  QString term;
  appendTerm(term, onlychanged, resetchangedflag, ignorsynchmode);
  return term;
}

bool TConfigSection::unserializeParams(const QString& data, bool ignorSynchMode)
{
  return applyParamTerms(*this, data, ignorSynchMode) == TTermApply::Applied;
}

bool TConfigSection::UnserializeErlang(const QString& data, bool ignorSynchMode)
{
  // Every term must name this very section (case counts here). Once a change handler has freed
  // the section, its remaining terms are skipped.
  const QString ownName = fName;
  // Name and serial are held in locals because the picker may run after the section is freed, when
  // its fields can't be read.
  const quint64 serial = objectSerial();
  return applySectionTerms(fOwner, data, ignorSynchMode, [this, &ownName, serial](QStringView name, bool& reject) {
    reject = name != ownName;
    return isLive(this, serial) ? this : nullptr;
  });
}
