// The room program: the small main program a room screen compiles in place of a script of its
// own. Its template names a fixed set of units in its "uses" line and binds the generated
// procedures to the events of the room configuration ("room"), the room control ("control")
// and the room screen ("self"); while the engine compiles it, the unit provider assembles each
// unit from the texts of the room's package. The texts of the package's folder "inc/" that the
// include rule (RoomIncludeFiles) keeps for the room are offered as further units.
//
// Nothing here needs the room screen: the screen hands in its package's texts
// (IRoomProgramTexts), keeps the include list that the template was built with, and keeps the
// presence flags that the unit provider reports (TRoomProgramFlags).
//
// Every generated text separates its lines with LF CR (a line feed, then a carriage return):
// room packages and their tools rely on these exact bytes.
//
// Main thread only (the unit provider runs while the room screen's engine compiles).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TTextManager;

// The line separator of every generated room program text: LF, then CR.
inline constexpr char16_t kRoomProgramLineBreak[] = u"\n\r";

// Behaviour kept as it was first written, each with its test by name.
enum class TRoomProgramQuirk : quint8 {
  // An include text whose name holds "_" is listed in the "uses" line, but the unit provider
  // reads every "_" of a unit name as "." and so never finds it: the program reports the unit
  // missing.
  UnderscoreIncludeNeverServed,
};

// The room package's texts, as the room program reads them.
class IRoomProgramTexts {
public:
  virtual ~IRoomProgramTexts() = default;
  // The whole text of that name as the store keeps it, looked up by exactly that name (never
  // among the program's embedded texts); nullopt when the package has no such text.
  virtual std::optional<QString> Text(const QString& name) const = 0;
  // The file names (last path component) of the package's texts whose names begin with
  // "inc/", in store order.
  virtual QStringList IncludeNames() const = 0;
  // Whether this instance serves the room (the room configuration's isServer).
  virtual bool IsServer() const = 0;
};

// The texts as three functions, for a host that keeps them elsewhere (and for tests). An
// unset function answers "none" (no text, no include, not served).
class TRoomProgramTextFunctions final : public IRoomProgramTexts {
public:
  std::function<std::optional<QString>(const QString& name)> TextOf;
  std::function<QStringList()> IncludeNamesOf;
  std::function<bool()> IsServerOf;

  std::optional<QString> Text(const QString& name) const override;
  QStringList IncludeNames() const override;
  bool IsServer() const override;
};

// A screen's text store as the room's texts: each lookup runs with the store's resource mode
// off (names as the package spells them, not the embedded screen texts) and puts the mode back
// as it found it. isServer answers IsServer (unset: not served). The store must outlive this.
class TRoomStoreTexts final : public IRoomProgramTexts {
public:
  TRoomStoreTexts(TTextManager& store, std::function<bool()> isServer);

  std::optional<QString> Text(const QString& name) const override;
  QStringList IncludeNames() const override;
  bool IsServer() const override;

private:
  TTextManager& fStore;
  std::function<bool()> fIsServer;
};

// What the unit provider found of the package's optional texts. Each flag is written when the
// engine asks for its unit, and only then; the screen clears them when it tears its script
// down before its window was shown.
struct TRoomProgramFlags {
  bool ConfigExists = false;       // "get.config.num"
  bool UserDoneExists = false;     // "get.user_done.bool"
  bool VersionExists = false;      // "get.version.str"
  bool GetServerStrExists = false; // "get.server.str"
  bool TitleExists = false;        // "get.title.str"
  bool DescriptionExists = false;  // "get.description.str"
  bool UserPrivateExists = false;  // "user.private.pas": members get private sections

  void Clear() { *this = TRoomProgramFlags(); }
};

// --- The template (scriptProgram) ---

// The include part of the "uses" line: the includes joined with ", ", every "." written as
// "_", trimmed, and ", " after it unless it is empty.
QString RoomIncludePart(const QStringList& includes);
// The sixteen template lines joined with LF CR (none after the last), with the include part in
// the "uses" line. "%" (the room's script name) and the markers "$1" and "$2" (each twice: in
// the "uses" line, then at the start of the line "control.onDone := ...") are still in it.
QString RoomProgramTemplate(const QStringList& includes);
// A derived room kind fills a marker by replacing its first occurrence only, twice in a row:
// first with units for the "uses" line (each followed by ", "), then with initialisation lines
// (each ended by LF CR). Nothing happens when the marker no longer occurs.
void FillRoomProgramMarker(QString& text, QStringView marker, const QString& value);
// The loading step: every "%" becomes scriptName, and what is left of "$1" and "$2" goes.
QString RoomProgramSource(const QString& programTemplate, const QString& scriptName);

// --- The include rule (TCustomRoomCtrl::getIncludeFiles) ---

// Of the file names of the package's "inc/" texts, those the room named name uses, in
// ascending ordinal order: names that carry the room's name right before ".pas",
// ".control.pas" or ".interface.pas" (or are that name with it), "control.pas" and
// "interface.pas"; and where the room is served here, likewise ".server.pas" and "server.pas".
QStringList RoomIncludeFiles(const QStringList& incNames, const QString& name, bool isServer);
// The include of unit name unitName (every "_" read as "."): its index in includes (exact,
// case-sensitive), or -1.
qint32 RoomIncludeIndex(const QString& unitName, const QStringList& includes);

// --- The unit provider (GetUnitSource) ---

// The unit unitName of the room program of script name scriptName whose template was built with
// includes: an include text (trimmed), or a unit that the template names, assembled from the
// package's texts; true then, and text holds the unit (a getter whose text is missing leaves
// text as it was handed in: an empty unit). False for a name this provider does not know: the
// screen's own provider (the script-built screen's) is asked next. A flag is written only by
// its own unit.
bool RoomProgramUnit(const IRoomProgramTexts& texts,
                     const QString& scriptName,
                     const QStringList& includes,
                     const QString& unitName,
                     QString& text,
                     TRoomProgramFlags& flags);

// --- The user room's unit ---

// The unit "user_public" of a user room: the procedure ___user_public over the package's
// "user.public.pas" and its parts ("user.public.server.pas" where the room is served here,
// "user.public.control.pas", "user.public.interface.pas"), each joined as "user_private" joins
// its parts; an empty procedure without "user.public.pas". exists: whether it has that text.
QString RoomUserPublicUnit(const IRoomProgramTexts& texts, bool& exists);
