// TUserRoomInterf, the screen of a user room ("ruse_<name>_<server id>"): a custom room's
// screen whose configuration and control are a TUserRoomConfig and a TUserRoomCtrl, whose room
// program has the unit "user_public" (the package's "user.public.pas" and its parts, bound to
// the configuration's OnPrepareUserPublicParams), and whose start and refresh replies carry
// the local member's public term ("u=") and member lines ("<key>#<record>#<private>#<public>").
// The chat room's screen derives from it.
//
// Deviations:
//  - Member lines are read term-aware (config/MemberLine.h): a "#" inside a term ("&#34;", a
//    text value) does not end the term, so members get exactly the terms they were sent.
//  - A script cannot make a room screen: "Create()" raises.
//
// Main thread only.
#pragma once

#include "rooms/RoomInterf.h"

class TUserRoomInterf : public TCustomRoomInterf {
public:
  // The kind prefix of the user room's identifiers.
  static constexpr QStringView kKind = u"ruse";
  // The unit of the members' public parameters and its text, and the texts of its parts.
  static constexpr QStringView kPublicUnit = u"user_public";
  static constexpr QStringView kPublicText = u"user.public.pas";

  // As TCustomRoomInterf with the kind "ruse": a "@" name gets a TUserRoomDev; the start sends
  // no general parameters.
  explicit TUserRoomInterf(const TRoomStart& aStart);
  ~TUserRoomInterf() override;

  static const TClassInfo& ScriptClassInfo();

  // The member at aIndex; raises "List index out of bounds (<aIndex>)" outside the members.
  TUser* Users(qint32 aIndex) const;
  // The control's member count (0 without a control).
  qint32 countUsers() const;
  // The package has "user.public.pas" (written when the program asks for the unit).
  bool UserPublicExists() const { return fUserPublicExists; }
  // The local member's public term from the "u" line of the last start or refresh reply.
  const QString& PublicConf() const { return fPublicConf; }

  // --- Overrides of the room screen ---
  TRoomKind RoomKind() const override { return TRoomKind::User; }
  // The custom room's program with "$1" filled: "user_public, " in the "uses" line, then the
  // binding of OnPrepareUserPublicParams before the line "control.onDone := ...".
  QString scriptProgram() override;
  // The inherited start, then fPublicConf emptied.
  void startRoom(TControlRequestMode aMode,
                 const QString& aKind,
                 const QString& aName,
                 quint32 aServerID,
                 const TVariantDynArray& aParams,
                 int aCntGenParams) override;
  // The inherited lines; then the "u" line (kept when the inherited ones succeeded, applied to
  // the local member's public section with aApply) and the member lines (members connected
  // when the inherited ones succeeded) leave aLines. The inherited result.
  bool parseReplyLines(QStringList& aLines, bool aApply) override;

protected:
  // For a kind derived from the user room: its construction calls constructRoom itself.
  TUserRoomInterf(const TRoomStart& aStart, QStringView aKind);

  // The inherited behaviour; a script torn down before its window was shown forgets
  // fUserPublicExists.
  void ClearEvents() override;
  // "user_public"; every other unit the custom room's.
  bool GetUnitSource(const QString& aUnitName, QString& aSource) override;

  // The kind's parts of the construction.
  std::unique_ptr<TCustomRoomConfig> createRoomConfig() override;
  std::unique_ptr<TCustomRoomCtrl> createRoomControl(TControlRequestMode aMode, quint32 aServerID) override;
  std::unique_ptr<TCustomDev> createRoomDev(const QString& aName) override;

  // One member line of a reply: the member connected (when aConnect) with the line's terms.
  void memberLine(const QString& aLine, bool aConnect);

  bool fUserPublicExists = false;
  QString fPublicConf;
};
