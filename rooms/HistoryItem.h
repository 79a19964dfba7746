// THistoryItem, one entry of a chat panel's history: who joined or left, a text or voice
// message, a viewer-only, chat or invisibility change. It is the object of its history row;
// the row's one cell is the caption the entry had when it was added. The entry never holds its
// user: it looks it up by ID in the room control whenever it needs it, so an entry outlives
// the member it tells of.
//
// Sources: HistoryItem.cpp (construction, captions), ChatPanelActions.cpp (activation) and
// ChatPanelVoice.cpp (a voice entry's data).
//
// Main thread only.
#pragma once

#include "core/Object.h"

#include <QByteArray>
#include <QString>

class IControlScreen;
class TChatPanel;
class TUser;

// grep tag: ORDER HISTORY KINDS (the values are the entries' kind bytes).
enum class THistoryKind : quint8 {
  hkJoined = 0,
  hkLeft = 1,
  hkText = 2,
  hkVoice = 3,
  hkViewerOnly = 4,
  hkChat = 5,
  hkInvisible = 6,
};

class THistoryItem : public TObject {
public:
  // One received voice chunk inflates to at most this many bytes: a push inflating past it is
  // dropped (with a log line) before it reaches the channel or the entry, so that one small
  // push cannot make the program allocate without bound.
  static constexpr qsizetype kMaxChunkBytes = 64 * 1024;
  // A voice entry stops growing here: the sender's longest message is 32 chunks of about
  // 16 KB, so this holds every real message with room to spare.
  static constexpr qsizetype kMaxVoiceBytes = 2 * 1024 * 1024;
  // The caption's end for every kind but a text message.
  static constexpr QChar kEllipsis = QChar(0x2026);

  // Stores the fields (fComplete := aLast), makes the voice data of a voice entry, then
  // setData(aText, aLast).
  THistoryItem(TChatPanel* aPanel,
               IControlScreen* aInterf,
               THistoryKind aKind,
               quint32 aUserID,
               quint32 aToID,
               const QString& aText,
               bool aLast);
  THistoryItem(const THistoryItem&) = delete;
  THistoryItem& operator=(const THistoryItem&) = delete;
  ~THistoryItem() override;

  THistoryKind Kind() const { return fKind; }
  quint32 UserID() const { return fUserID; }
  quint32 ToID() const { return fToID; }
  const QString& Text() const { return fText; }
  // Voice entries: the decoded 16-bit audio of the chunks received so far.
  const QByteArray& Data() const { return fData; }
  bool Complete() const { return fComplete; }
  TChatPanel* Panel() const { return fPanel; }

  // The entry's user in the room control; nullptr when not found (ChatPanel.h getUser).
  TUser* User() const;
  // A user is a viewer while its public "player" is 0; its chat is on while its public "chat"
  // is true or missing.
  static bool ViewerOnly(const TUser& u);
  static bool ChatOn(const TUser& u);

  // A voice entry: aText (a chunk's compressed audio, "*" for none) decoded, pushed to the
  // user's voice channel and appended (ChatPanelVoice.cpp); any other kind: fText := aText.
  void setData(const QString& aText, bool aLast);
  // The entry's sentence in the room screen's language (see HistoryItem.cpp).
  QString getCaption() const;
  // Enter or a click on the entry's row, by kind (ChatPanelActions.cpp).
  void activate();

private:
  // setData of a voice entry (ChatPanelVoice.cpp).
  void setVoiceData(const QString& aText, bool aLast);

  TChatPanel* fPanel;
  IControlScreen* fInterf;
  THistoryKind fKind;
  quint32 fUserID;
  quint32 fToID;
  QString fText;
  // Voice only; empty for the other kinds.
  QByteArray fData;
  bool fComplete;
};
