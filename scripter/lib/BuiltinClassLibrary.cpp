// The built-ins of the class library: the shift-state constants and the core classes (TIniFile,
// which registers after them, is the io library's).
#include "scripter/ScriptList.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/LibGroups.h"
#include "scripter/lib/ScriptBits.h"
#include "scripter/lib/ScriptCollection.h"
#include "scripter/lib/ScriptComponent.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

void RegisterClassLibrary(THtScriptGlobal& global)
{
  // The members of a shift-state set, as 8-bit values. ORDER TSHIFTSTATE
  static const char16_t* const kShiftStates[] = {u"ssShift",
                                                 u"ssAlt",
                                                 u"ssCtrl",
                                                 u"ssLeft",
                                                 u"ssRight",
                                                 u"ssMiddle",
                                                 u"ssDouble",
                                                 u"ssTouch",
                                                 u"ssPen",
                                                 u"ssCommand"};
  for (quint8 bit = 0; bit < std::size(kShiftStates); ++bit)
    global.RegisterConst(QString::fromUtf16(kShiftStates[bit]), TVariant::byte(bit));

  global.RegisterClass(TBits::ScriptClassInfo());
  global.RegisterClass(TCollectionItem::ScriptClassInfo());
  global.RegisterClass(TCollection::ScriptClassInfo());
  global.RegisterClass(TStrings::ScriptClassInfo());
  global.RegisterClass(TStringList::ScriptClassInfo());
  global.RegisterClass(TList::ScriptClassInfo());
  global.RegisterClass(TComponent::ScriptClassInfo());
}
