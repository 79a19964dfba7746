// TGuiInterf as scripts see it: the by-name member handler GuiInterfHandler, the class's
// description, and the registrations the screens make with the global script scope (the
// tables at the end).
#include "screens/gui/GuiInterfScripts.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/FormatText.h"
#include "core/ObjectValue.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"
#include "lang/CustomLang.h"
#include "media/AudioManager.h"
#include "media/Sound.h"
#include "net/Rating.h"
#include "net/RequestReply.h"
#include "net/XmppRoster.h"
#include "screens/base/ScriptWaits.h"
#include "screens/dialogs/DialogInterf.h"
#include "screens/gui/GuiInterf.h"
#include "screens/main/MainInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

using G = TGuiInterf;

// --- The members ----------------------------------------------------------------------------

// The handler of the screen base, for every name the table below does not list.
bool answerByScreenBase(TMemberCall& call)
{
  return TCustomInterf::ScriptClassInfo().Handler(call);
}

// GuiInterfHandler: the members below by name without regard to case, run on the main thread.
// A listed member with an argument count the table does not give is not taken (the registered
// methods and properties are looked at next); every other name goes to the screen base's
// handler.
bool answerGuiInterfMember(G& screen, TMemberCall& call)
{
  // The members are read or called, never written: a write goes where any other name goes.
  if (call.IsSetter)
    return answerByScreenBase(call);
  // The name is lowered once, so the literals compared below must be all lower case; one with a
  // capital letter would never match.
  const QString name = call.Name.toLower();
  const TScriptArgs& args = call.Args;
  const qint32 n = args.Count();
  if (name == u"formatpoints"_s || name == u"formatrating"_s) {
    // The argument count picks the meaning: one argument is a rating as text, parsed by TRating,
    // while two are the group and value numbers that PointsText takes.
    if (n == 1) {
      TRating rating;
      rating.fromString(args.Text(0));
      call.Result = TVariant(rating.formattedValue(screen.Lang(), -1));
    } else if (n == 2) {
      call.Result = TVariant(screen.PointsText(args.Integer(0), args.Integer(1)));
    } else {
      return false;
    }
  } else if (name == u"sendrequest"_s) {
    if (n < 1 || n > 4)
      return false;
    // Leaving out the second argument sends no parameters at all, whereas an empty string there
    // sends one empty parameter.
    const TVariantDynArray params = n >= 2 ? ScriptRequestParams(args.Value(1)) : TVariantDynArray();
    TScriptFunc* proc = n >= 3 ? ScriptRoutineArgument(call, 2) : nullptr;
    // The count is tested before args.Boolean(3) is read, so a call with fewer than four arguments
    // never reaches for a missing one and asks for no reply on failure. The result is false when
    // nothing was queued, for example without a network thread, or when the login is no longer the
    // one the screen was opened for, in which case the screen closes too.
    call.Result = TVariant(screen.SendRequest(args.Text(0), params, proc, n == 4 && args.Boolean(3)));
  } else if (name == u"selectdirectory"_s) {
    if (n < 1 || n > 3)
      return false;
    screen.selectdirectory(
        ScriptRoutineArgument(call, 0), n >= 2 ? args.Text(1) : QString(), n == 3 ? args.Text(2) : QString());
    call.Result = TVariant();
  } else if (name == u"audio"_s) {
    // Exactly one argument looks up sounds by name. Other counts, none included, yield the audio
    // manager itself, so this member never returns false for its count as its neighbours do.
    if (n == 1)
      call.Result = VarFromObject(screen.Audio().GetSounds(args.Text(0)));
    else
      call.Result = VarFromObject(&screen.Audio());
  } else if (name == u"downloadfile"_s) {
    // The routine and the first text are both required; a missing third argument is passed on as
    // an empty string.
    if (n < 2 || n > 3)
      return false;
    screen.downloadfile(ScriptRoutineArgument(call, 0), args.Text(1), n == 3 ? args.Text(2) : QString());
    call.Result = TVariant();
  } else if (name == u"isdestructible"_s) {
    call.Result = TVariant(screen.isDestructible());
  } else if (name == u"formisactive"_s) {
    call.Result = TVariant(screen.formIsActive());
  } else if (name == u"formisvisible"_s) {
    call.Result = TVariant(screen.formIsVisible());
  } else {
    return answerByScreenBase(call);
  }
  // True tells the caller that the name was answered here and call.Result is set.
  return true;
}

// --- The methods ----------------------------------------------------------------------------

G* makeForScript(TObject* aOwner, const QString& aName)
{
  return new G(nullptr, aOwner, aName);
}
void showYesNo(G* screen, const QString& msg, TScriptFunc* proc)
{
  screen->showMessageYesNo(msg, proc);
}
void showYesNoCancel(G* screen, const QString& msg, TScriptFunc* proc)
{
  screen->showMessageYesNoCancel(msg, proc);
}
void setKeepScreenOn(G* screen, bool aValue)
{
  screen->setKeepScreenOn(aValue);
}
void realign(G* screen)
{
  screen->Realign();
}
void hide(G* screen)
{
  screen->Hide();
}
void titleUpdate(G* screen)
{
  screen->titleUpdate();
}
bool applicationUpdateExists(G* screen)
{
  return screen->applicationUpdateExists();
}
void applicationUpdate(G* screen)
{
  screen->applicationUpdate();
}
void showInfo(G* screen, const QString& msg)
{
  // Scripts know this function as showMessage, and showError as showMessageErr; the names they see
  // are those in buildClassInfo's signatures, not the C++ ones.
  screen->showMessage(msg);
}
void showError(G* screen, const QString& msg)
{
  screen->showMessageErr(msg);
}
void orientationChanged(G* screen)
{
  screen->orientationChanged();
}
void addAnnouncementHistory(G* screen, const QString& aText)
{
  screen->addAnnouncementHistory(aText);
}
TVariant readOrientation(TObject* object)
{
  // Scripts receive the enumerator's number, so reordering the C++ enumeration would change what
  // existing scripts read.
  return TVariant(qint32(static_cast<G*>(object)->Orientation()));
}

// --- TRoster for scripts --------------------------------------------------------------------

TRoster* makeRoster()
{
  // A script's Create() starts from a default-constructed entry, and since the description gives
  // no property a setter, the script cannot fill it in through them.
  return new TRoster(TRosterEntry());
}
const TRoster& roster(TObject* object)
{
  // Unchecked like the screen's own cast: object must be a TRoster and not null. The reference
  // avoids a copy and is valid only while the object lives.
  return *static_cast<TRoster*>(object);
}
TVariant readRosterName(TObject* object)
{
  return TVariant(roster(object).Name());
}
TVariant readRosterJid(TObject* object)
{
  return TVariant(roster(object).JID());
}
TVariant readRosterPresence(TObject* object)
{
  return TVariant(qint32(roster(object).Presence()));
}
TVariant readRosterSubscribe(TObject* object)
{
  return TVariant(qint32(roster(object).Subscribe()));
}
TVariant readRosterBlocked(TObject* object)
{
  return TVariant(roster(object).Blocked());
}

// The local static is built on the first call and kept until the program ends, so the returned
// reference stays valid and repeated calls give the same description.
const TClassInfo& rosterClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<TRoster>(u"TRoster"_s, u"net"_s, &TObjectClassInfo())
      .Factory<&makeRoster>(u"Create()"_s)
      .Property(u"Name"_s, u"string"_s, onMainThread<&readRosterName>, nullptr)
      .Property(u"JID"_s, u"string"_s, onMainThread<&readRosterJid>, nullptr)
      .Property(u"Presence"_s, u"integer"_s, onMainThread<&readRosterPresence>, nullptr)
      .Property(u"Subscribe"_s, u"integer"_s, onMainThread<&readRosterSubscribe>, nullptr)
      .Property(u"Blocked"_s, u"boolean"_s, onMainThread<&readRosterBlocked>, nullptr)
      .Build());
  // clang-format on
  return filed.Info;
}

// Naming the base's description as parent lets scripts use a TGuiInterf as a TCustomInterf. The
// signature strings must agree with the wrappers' parameters, so a change to one needs the same
// change in the other.
TClassInfo buildClassInfo()
{
  TClassBuilder<G> builder(u"TGuiInterf"_s, u"screens"_s, &TCustomInterf::ScriptClassInfo());
  // clang-format off
  builder.Factory<onMainThread<&makeForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Handler(&mainThreadHandler<G, &answerGuiInterfMember>)
      .Method<onMainThread<&showYesNo>>(u"showMessageYesNo(msg: string; proc: TEvent)"_s)
      .Method<onMainThread<&showYesNoCancel>>(u"showMessageYesNoCancel(msg: string; proc: TEvent)"_s)
      .Method<onMainThread<&setKeepScreenOn>>(u"setKeepScreenOn(aValue: boolean)"_s)
      .Method<onMainThread<&realign>>(u"Realign()"_s)
      .Method<onMainThread<&hide>>(u"Hide()"_s)
      .Method<onMainThread<&titleUpdate>>(u"titleUpdate()"_s)
      .Method<onMainThread<&applicationUpdateExists>>(u"applicationUpdateExists(): boolean"_s)
      .Method<onMainThread<&applicationUpdate>>(u"applicationUpdate()"_s)
      .Method<onMainThread<&showInfo>>(u"showMessage(msg: string)"_s)
      .Method<onMainThread<&showError>>(u"showMessageErr(msg: string)"_s)
      .Method<onMainThread<&orientationChanged>>(u"orientationChanged()"_s)
      .Method<onMainThread<&addAnnouncementHistory>>(u"addAnnouncementHistory(aText: string)"_s)
      .Property(u"orientation"_s, u"integer"_s, onMainThread<&readOrientation>, nullptr);
  // clang-format on
  G::AddPublishedMembers(builder);
  // Build comes last, after AddPublishedMembers has put the properties and events on the same
  // builder.
  return builder.Build();
}

} // namespace

QString TGuiInterf::PointsText(qint32 aGroup, qint32 aValue) const
{
  // Without a language there is no unit word.
  QString unit;
  if (TCustomLang* lang = Lang()) {
    // The plain unit word is chosen first because a group above 0 uses it as the argument of its
    // own text. Group 2 looks up "rank2" and inserts the word there; group 0 or a negative one
    // keeps the bare word.
    unit = lang->getNum(u"runits"_s, 0, aValue);
    if (aGroup > 0)
      unit = FormatText(lang->getNum(u"rank"_s + QString::number(aGroup), 1, aValue), {TVariant(unit)});
  }
  // Only the remainder by 1000 is printed, though the word was chosen for the full value: 2015
  // gives "15" and the word for 2015. Without a language the text ends in the space.
  return QString::number(aValue % 1000) + u' ' + unit.toLower();
}

// Callers check the argument count first, so k must be an index that exists.
TScriptFunc* ScriptRoutineArgument(const TMemberCall& call, qint32 k)
{
  TObject* object = VarToObject(call.Args.Value(k));
  if (!object)
    return nullptr;
  // The object comes from a script and may be of any class, so its type is checked at run time. No
  // object means no routine and gives nullptr without an error; an object of the wrong class fails
  // the call.
  auto* func = dynamic_cast<TScriptFunc*>(object);
  if (!func)
    call.Fail(u"Invalid class typecast"_s);
  return func;
}

TVariantDynArray ScriptRequestParams(const TVariant& value)
{
  // An array passes its items on with their own types, while a single value becomes a one-element
  // list of its text: 7 turns into {"7"}.
  if (value.isArray())
    return value.items();
  return {TVariant(varToStr(value))};
}

const TClassInfo& TGuiInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}

void RegisterGuiInterfScripts(THtScriptParser* global)
{
  // The flag belongs to the process, not to the parser: a second call does nothing, even with
  // another THtScriptParser.
  static bool registered = false;
  if (registered)
    return;
  // Set before the registrations run, so an exception among them would not lead to a second
  // attempt on a later call.
  registered = true;
  // grep tag: ORDER GUI SCREEN REGISTRATIONS.
  global->RegisterConst(u"_http"_s, TVariant(u"https://"_s));
  // The main window's connect-via-IP handler may have set the host first; its value stays.
  TVariant host;
  if (!global->FindConst(u"_host"_s, host))
    global->RegisterConst(u"_host"_s, TVariant(serviceDomain()));
  global->RegisterEnum({u"TRequestStatus"_s, {u"rsWait"_s, u"rsSuccess"_s, u"rsFail"_s}});
  global->RegisterEnum({u"TInterfaceOrientationMode"_s, {u"omUnknown"_s, u"omPortrait"_s, u"omLandscape"_s}});
  RegisterScriptWaits(global);
  global->RegisterClass(TGuiInterf::ScriptClassInfo());
  TMainInterf::RegisterScripts(global);
  global->RegisterClass(TDialogInterf::ScriptClassInfo());
  global->RegisterClass(rosterClassInfo());
  // The net library's registration may have published the reply object already.
  if (!global->FindClassByNativeClass(&TRequestReply::ScriptClassInfo()))
    RegisterRequestReplyScripts(global);
}
