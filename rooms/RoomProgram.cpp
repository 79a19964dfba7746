// The room program: its template, the include rule and the unit provider's table.
#include "rooms/RoomProgram.h"

#include "appcore/TextManager.h"
#include "core/StrUtils.h"
#include "scripter/lib/ScriptStringList.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

const QString kBreak = QString::fromUtf16(kRoomProgramLineBreak);

// The template lines; "%" stands for the script name, "#" for the include part. ORDER MATTERS:
// room packages and derived room kinds rely on these lines as they stand.
constexpr std::array<const char16_t*, 16> kTemplateLines = {
    u"program __%_interface;",
    u"interface",
    u"uses #config_base, config_custom, user_private, config_server, $1$2get_title, get_description, "
    u"get_version, get_config, get_user_done, get_server_str, %_done_control, %_done_interface, "
    u"%_synchronized_interface, %_synchronized_control, %_control, %_interface;",
    u"implementation",
    u"initialization",
    u"room.OnPrepareServerParams := @___config_server;",
    u"room.OnPrepareBaseParams := @___config_base;",
    u"room.OnPrepareCustomParams := @___config_custom;",
    u"room.OnPrepareUserPrivateParams := @___user_private;",
    u"$1$2control.onDone := @___%_done_control;",
    u"control.onSynchronized := @___%_synchronized_control;",
    u"self.onSynchronized := @___%_synchronized_interface;",
    u"self.onDone := @___%_done_interface;",
    u"___%_control(control);",
    u"___%_interface(self);",
    u"end.",
};

// How a procedure unit joins the texts of its body after the first one.
enum class TJoin : quint8 {
  // body := T(body + LF CR + text): the configuration procedures.
  TrimWhole,
  // body := T(body + LF CR + T(text)): the synchronised and done procedures.
  TrimBoth,
  // body := body + LF CR + T(text): the interface and control procedures (a missing first
  // text leaves the body starting with LF CR).
  TrimPart,
};

// One text of a procedure's body; "%" in the name stands for the script name.
struct TPart {
  const char16_t* Name;
  bool ServerOnly = false;
};

// One getter unit: a one-line expression text wrapped in a typed function.
struct TGetter {
  const char16_t* Unit;
  const char16_t* Text;
  const char16_t* Head;
  bool Semicolon;
  bool TRoomProgramFlags::*Flag;
};

const std::array<TGetter, 5> kGetters = {{
    {u"get_config", u"get.config.num", u"function ___get_config: cardinal;", true, &TRoomProgramFlags::ConfigExists},
    {u"get_user_done",
     u"get.user_done.bool",
     u"function ___get_user_done(self: TUser): boolean;",
     true,
     &TRoomProgramFlags::UserDoneExists},
    // The version's expression is not followed by ";", as room packages have it.
    {u"get_version", u"get.version.str", u"function ___get_version: string;", false, &TRoomProgramFlags::VersionExists},
    {u"get_title",
     u"get.title.str",
     u"function ___get_title(iso: string): string;",
     true,
     &TRoomProgramFlags::TitleExists},
    {u"get_description",
     u"get.description.str",
     u"function ___get_description(iso: string): string;",
     true,
     &TRoomProgramFlags::DescriptionExists},
}};

// One procedure unit: "%" in the unit name and the head stands for the script name.
struct TProcedure {
  const char16_t* Unit;
  const char16_t* Head;
  TJoin Join;
  std::array<TPart, 4> Parts;
};

const std::array<TProcedure, 8> kProcedures = {{
    {u"config_base",
     u"procedure ___config_base(self: TConfigSection);",
     TJoin::TrimWhole,
     {{{u"config.base.pas"},
       {u"config.base.server.pas", true},
       {u"config.base.control.pas"},
       {u"config.base.interface.pas"}}}},
    {u"config_custom",
     u"procedure ___config_custom(self: TConfigSection);",
     TJoin::TrimWhole,
     {{{u"config.custom.pas"},
       {u"config.custom.server.pas", true},
       {u"config.custom.control.pas"},
       {u"config.custom.interface.pas"}}}},
    // user_private and config_server have rules of their own (userPrivateUnit, configServerUnit).
    {u"%_interface",
     u"procedure ___%_interface(self: TCustomRoomInterf);",
     TJoin::TrimPart,
     {{{u"interface.pas"}, {u"%.interface.pas"}}}},
    {u"%_control",
     u"procedure ___%_control(self: TCustomRoomCtrl);",
     TJoin::TrimPart,
     {{{u"control.pas"}, {u"%.control.pas"}, {u"server.pas", true}, {u"%.server.pas", true}}}},
    {u"%_synchronized_control",
     u"procedure ___%_synchronized_control(self: TCustomRoomCtrl);",
     TJoin::TrimBoth,
     {{{u"synchronized.control.pas"},
       {u"%.synchronized.control.pas"},
       {u"synchronized.server.pas", true},
       {u"%.synchronized.server.pas", true}}}},
    // The head names TCustomRoomCtrl although the room screen is what the event passes: room
    // packages are written against this head, and the engine does not check a notify
    // argument's class when it calls the procedure.
    {u"%_synchronized_interface",
     u"procedure ___%_synchronized_interface(self: TCustomRoomCtrl);",
     TJoin::TrimBoth,
     {{{u"synchronized.interface.pas"}, {u"%.synchronized.interface.pas"}}}},
    {u"%_done_control",
     u"procedure ___%_done_control(self: TCustomRoomCtrl);",
     TJoin::TrimBoth,
     {{{u"done.control.pas"}, {u"done.server.pas", true}, {u"%.done.server.pas", true}, {u"%.done.control.pas"}}}},
    {u"%_done_interface",
     u"procedure ___%_done_interface(self: TCustomRoomInterf);",
     TJoin::TrimBoth,
     {{{u"done.interface.pas"}, {u"%.done.interface.pas"}}}},
}};

const TProcedure kUserPrivate = {u"user_private",
                                 u"procedure ___user_private(self: TConfigSection);",
                                 TJoin::TrimWhole,
                                 {{{u"user.private.pas"},
                                   {u"user.private.server.pas", true},
                                   {u"user.private.control.pas"},
                                   {u"user.private.interface.pas"}}}};

const TProcedure kUserPublic = {u"user_public",
                                u"procedure ___user_public(self: TConfigSection);",
                                TJoin::TrimWhole,
                                {{{u"user.public.pas"},
                                  {u"user.public.server.pas", true},
                                  {u"user.public.control.pas"},
                                  {u"user.public.interface.pas"}}}};

QString named(const char16_t* pattern, const QString& scriptName)
{
  return QString::fromUtf16(pattern).replace(u'%', scriptName);
}

// A head, "begin", the body and "end;" as lines.
QString routine(const QString& head, const QString& body)
{
  return head + kBreak + u"begin"_s + kBreak + body + kBreak + u"end;"_s;
}

// The body of a procedure unit: its texts that exist (the server's only where the room is
// served here), joined by its rule.
QString body(const IRoomProgramTexts& texts, const TProcedure& procedure, const QString& scriptName)
{
  const bool served = texts.IsServer();
  QString result;
  bool first = true;
  for (const TPart& part : procedure.Parts) {
    if (!part.Name)
      break;
    if (part.ServerOnly && !served) {
      first = false;
      continue;
    }
    const std::optional<QString> text = texts.Text(named(part.Name, scriptName));
    if (first) {
      first = false;
      if (text)
        result = trimText(*text);
      continue;
    }
    if (!text)
      continue;
    switch (procedure.Join) {
    case TJoin::TrimWhole: result = trimText(result + kBreak + *text); break;
    case TJoin::TrimBoth: result = trimText(result + kBreak + trimText(*text)); break;
    case TJoin::TrimPart: result += kBreak + trimText(*text); break;
    }
  }
  return result;
}

bool getterUnit(const IRoomProgramTexts& texts, const TGetter& getter, QString& text, TRoomProgramFlags& flags)
{
  const std::optional<QString> expression = texts.Text(QString::fromUtf16(getter.Text));
  flags.*getter.Flag = expression.has_value();
  if (!expression)
    return true;
  QString line = u"result := "_s + trimText(*expression);
  if (getter.Semicolon)
    line += u';';
  text = routine(QString::fromUtf16(getter.Head), line);
  return true;
}

QString serverStrUnit(const IRoomProgramTexts& texts, TRoomProgramFlags& flags)
{
  const std::optional<QString> expression = texts.Text(u"get.server.str"_s);
  flags.GetServerStrExists = expression.has_value();
  const QString line = expression ? u"req.response := "_s + trimText(*expression) + u';' : QString();
  return routine(u"procedure ___get_server_str(req: TRequestIntercept);"_s, line);
}

QString userPrivateUnit(const IRoomProgramTexts& texts, TRoomProgramFlags& flags)
{
  flags.UserPrivateExists = texts.Text(u"user.private.pas"_s).has_value();
  const QString text = flags.UserPrivateExists ? body(texts, kUserPrivate, QString()) : QString();
  return routine(QString::fromUtf16(kUserPrivate.Head), text);
}

// config_server: its one text, or an empty unit (no procedure) without it.
QString configServerUnit(const IRoomProgramTexts& texts)
{
  const std::optional<QString> text = texts.Text(u"config.server.pas"_s);
  return text ? routine(u"procedure ___config_server(self: TConfigSection);"_s, trimText(*text)) : QString();
}

} // namespace

// --- The texts ---

std::optional<QString> TRoomProgramTextFunctions::Text(const QString& name) const
{
  return TextOf ? TextOf(name) : std::nullopt;
}

QStringList TRoomProgramTextFunctions::IncludeNames() const
{
  return IncludeNamesOf ? IncludeNamesOf() : QStringList();
}

bool TRoomProgramTextFunctions::IsServer() const
{
  return IsServerOf && IsServerOf();
}

TRoomStoreTexts::TRoomStoreTexts(TTextManager& store, std::function<bool()> isServer)
    : fStore(store), fIsServer(std::move(isServer))
{}

std::optional<QString> TRoomStoreTexts::Text(const QString& name) const
{
  const bool resourceMode = fStore.resourceMode();
  fStore.setResourceMode(false);
  std::optional<QString> text;
  if (fStore.Exists(name))
    text = fStore.GetItems(name)->Text();
  fStore.setResourceMode(resourceMode);
  return text;
}

QStringList TRoomStoreTexts::IncludeNames() const
{
  return fStore.GetNamesByPrefix(u"inc/"_s);
}

bool TRoomStoreTexts::IsServer() const
{
  return fIsServer && fIsServer();
}

// --- The template ---

QString RoomIncludePart(const QStringList& includes)
{
  QString part = trimText(includes.join(u", "_s).replace(u'.', u'_'));
  if (!part.isEmpty())
    part += u", "_s;
  return part;
}

QString RoomProgramTemplate(const QStringList& includes)
{
  QStringList lines;
  lines.reserve(qsizetype(kTemplateLines.size()));
  for (const char16_t* line : kTemplateLines)
    lines.append(QString::fromUtf16(line));
  lines[2].replace(u'#', RoomIncludePart(includes));
  return lines.join(kBreak);
}

void FillRoomProgramMarker(QString& text, QStringView marker, const QString& value)
{
  const qsizetype at = text.indexOf(marker);
  if (at >= 0)
    text.replace(at, marker.size(), value);
}

QString RoomProgramSource(const QString& programTemplate, const QString& scriptName)
{
  QString source = programTemplate;
  source.replace(u'%', scriptName);
  source.remove(u"$1"_s);
  source.remove(u"$2"_s);
  return source;
}

// --- The include rule ---

QStringList RoomIncludeFiles(const QStringList& incNames, const QString& name, bool isServer)
{
  // Names that carry the room's name right before one of these endings, or are the room's
  // name with it; the bare ending alone is shared by every room where it is listed.
  struct TEnding {
    QString Ending;
    bool Shared;     // the file named just Ending (without the room's name) is kept too
    bool ServerOnly; // kept only where the room is served here
  };
  const std::array<TEnding, 4> endings = {{
      {u".pas"_s, false, false},
      {u".control.pas"_s, true, false},
      {u".interface.pas"_s, true, false},
      {u".server.pas"_s, true, true},
  }};
  QStringList kept;
  for (const QString& file : incNames) {
    for (const TEnding& ending : endings) {
      if (ending.ServerOnly && !isServer)
        continue;
      const QString own = name + ending.Ending;
      if (file.contains(u'.' + own) || file == own || (ending.Shared && file == ending.Ending.mid(1))) {
        kept.append(file);
        break;
      }
    }
  }
  kept.sort(Qt::CaseSensitive);
  return kept;
}

qint32 RoomIncludeIndex(const QString& unitName, const QStringList& includes)
{
  QString file = unitName;
  file.replace(u'_', u'.');
  return qint32(includes.indexOf(file));
}

// --- The unit provider ---

bool RoomProgramUnit(const IRoomProgramTexts& texts,
                     const QString& scriptName,
                     const QStringList& includes,
                     const QString& unitName,
                     QString& text,
                     TRoomProgramFlags& flags)
{
  // 2. An include text.
  if (const qint32 index = RoomIncludeIndex(unitName, includes); index >= 0) {
    text = trimText(texts.Text(u"inc/"_s + includes[index]).value_or(QString()));
    return true;
  }
  // 3. The table, in the provider's order: the getters, the server string, the configuration
  //    procedures, then the room's procedures (no two of them share a name, whatever the
  //    script name).
  for (const TGetter& getter : kGetters)
    if (unitName == QStringView(getter.Unit))
      return getterUnit(texts, getter, text, flags);
  if (unitName == u"get_server_str"_s) {
    text = serverStrUnit(texts, flags);
    return true;
  }
  if (unitName == u"user_private"_s) {
    text = userPrivateUnit(texts, flags);
    return true;
  }
  if (unitName == u"config_server"_s) {
    text = configServerUnit(texts);
    return true;
  }
  for (const TProcedure& procedure : kProcedures) {
    if (unitName == named(procedure.Unit, scriptName)) {
      text = routine(named(procedure.Head, scriptName), body(texts, procedure, scriptName));
      return true;
    }
  }
  // 4. Not a unit of the room program.
  return false;
}

// --- The user room's unit ---

QString RoomUserPublicUnit(const IRoomProgramTexts& texts, bool& exists)
{
  exists = texts.Text(u"user.public.pas"_s).has_value();
  const QString text = exists ? body(texts, kUserPublic, QString()) : QString();
  return routine(QString::fromUtf16(kUserPublic.Head), text);
}
