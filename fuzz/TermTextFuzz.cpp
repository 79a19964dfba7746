// Fuzz target of the term reader: the input, as a set text, a section text and a value text,
// goes into a set that holds every kind of parameter (some step-synchronised, one read-only,
// a change query and change handlers that free parameters and sections). The readers may
// raise the system's own errors, nothing else. Whatever was read must then write a text that
// reads back into a fresh set and writes the same text again.
#include "config/ConfigManager.h"
#include "core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

using enum TConfigParamType;

void require(bool condition)
{
  if (!condition)
    std::abort();
}

// A set of every kind in sections "a" and "b" (with "B" spelled as peers may), and a private
// section.
std::unique_ptr<TConfigManager> makeSet()
{
  auto set = std::make_unique<TConfigManager>(QStringLiteral("s"));
  for (const char* name : {"a", "b", "u__1"}) {
    TConfigSection* section = set->get(QString::fromLatin1(name));
    section->addGlobalParam(QStringLiteral("b"), cpBool, false, false);
    section->addGlobalParam(QStringLiteral("i"), cpInt, 0, false)->stepSynch();
    section->addGlobalParam(QStringLiteral("u"), cpUint, quint32(0), false);
    section->addGlobalParam(QStringLiteral("l"), cpInt64, qint64(0), false);
    section->addGlobalParam(QStringLiteral("q"), cpUInt64, quint64(0), false);
    section->addGlobalParam(QStringLiteral("f"), cpFloat, 0.0, false);
    section->addGlobalParam(QStringLiteral("s"), cpStr, QString(), false)->stepSynch();
    section->addGlobalParam(QStringLiteral("w"), cpUStr, QString(), false);
    section->addGlobalParam(QStringLiteral("d"), cpDynArr, TVariantDynArray(), false)->stepSynch();
    section->addGlobalParam(QStringLiteral("x"), cpExData, TVariantDynArray(), false);
    section->addGlobalParam(QStringLiteral("e"), cpEnum, 0, false)->addEnums({TVariant(u"p"), TVariant(u"q")});
    section->addGlobalParam(QStringLiteral("t"), cpSet, 0, false);
    section->addGlobalParam(QStringLiteral("p"), cpPlayer, quint32(0), false)->halfSynch();
    section->addGlobalParam(QStringLiteral("r"), cpInt, 0, false)->SetReadonly();
    section->addLocalParam(QStringLiteral("o"), cpStr, QString(), false);
  }
  return set;
}

// Reads text into set; the system's own errors are allowed.
bool readInto(TConfigManager& set, const QString& text)
{
  try {
    return set.Unserialize(text, false);
  } catch (const Exception&) {
    return false;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

  // 1. The input as a set text, with hooks that refuse, free and re-enter.
  auto set = makeSet();
  set->fOnChangeQuery = [](TConfigParam* param, bool& allow) { allow = param->Name() != QStringLiteral("u"); };
  TConfigManager* raw = set.get();
  raw->get(u"b")->Get(u"q")->OnChanged =
      TConfigNotifyEvent([raw](TObject*) { raw->get(u"a")->Clear({TVariant(u"s")}); });
  raw->get(u"b")->Get(u"l")->OnChanged = TConfigNotifyEvent([raw](TObject*) { raw->deleteSection(u"u__1"); });
  raw->get(u"a")->Get(u"b")->OnChanged = TConfigNotifyEvent([&set](TObject*) { set.reset(); });
  raw->fOnChanged = TConfigNotifyEvent([raw](TObject*) { raw->processChangedEvents(); });
  readInto(*raw, text);

  // 2. The input as a section text, a parameter sequence and a value of each kind.
  auto plain = makeSet();
  TConfigSection* a = plain->get(u"a");
  try {
    a->UnserializeErlang(text, true);
  } catch (const Exception&) {
  }
  try {
    a->unserializeParams(text, false);
  } catch (const Exception&) {
  }
  for (qsizetype i = 0; i < a->Count(); ++i) {
    try {
      a->paramAt(i)->UnserializeErlang(text, true);
    } catch (const Exception&) {
    }
  }
  plain->SetLocked(true);
  readInto(*plain, text);
  try {
    plain->SetLocked(false);
  } catch (const Exception&) {
  }
  plain->CheckInvariants();

  // 3. What was read writes a text that reads back to the same text.
  const QString written = plain->Serialize(false, true, false, false, true);
  auto second = makeSet();
  require(written.isEmpty() || readInto(*second, written));
  const QString rewritten = second->Serialize(false, true, false, false, true);
  auto third = makeSet();
  require(rewritten.isEmpty() || readInto(*third, rewritten));
  require(third->Serialize(false, true, false, false, true) == rewritten);
  return 0;
}
