// TTextEdit, the one-line text input: its text, a caption given to screen readers as its name,
// password masking, read-only mode, selection, a length limit, OnReturnKeyPressed for Enter
// and onChanged for every change of the text, the program's writes included (none for a write
// of the text already shown). Ctrl+A selects the whole text. The members made for touch
// devices (keyboard type, automatic keyboard, showKeyboard) are kept or do nothing here. It
// binds the press machine only once onStartLongClick is written or Menu is called.
//
// Main thread only: the public entry points assert it.
#pragma once

#include "cross_controls/base/LeafControl.h"

#include <QStringList>

#include <optional>

class INativeEdit;

// The keyboard a touch device would show for an edit; kept for scripts, no effect here.
// grep tag: ORDER KEYBOARD TYPES (kKeyboardTypeNames follows this order).
enum class TKeyboardType : quint8 {
  Default,
  NumbersAndPunctuation,
  NumberPad,
  PhonePad,
  NamePhonePad,
  EmailAddress,
  DecimalPad,
  URL,
  Alphabet,
};
// The value names in ordinal order; scripts see them with the prefix "kt" (ktNumberPad).
inline const QStringList kKeyboardTypeNames = {QStringLiteral("Default"),
                                               QStringLiteral("NumbersAndPunctuation"),
                                               QStringLiteral("NumberPad"),
                                               QStringLiteral("PhonePad"),
                                               QStringLiteral("NamePhonePad"),
                                               QStringLiteral("EmailAddress"),
                                               QStringLiteral("DecimalPad"),
                                               QStringLiteral("URL"),
                                               QStringLiteral("Alphabet")};

class TTextEdit : public TLeafControl {
public:
  // Ctrl+A types this character.
  static constexpr char16_t kSelectAllChar = 1;
  // Enter types this character.
  static constexpr char16_t kReturnChar = 13;

  // TLeafControl's construction with a native edit showing aText; keyboardType := aKeyboard;
  // autoSelect when neither selection argument is given (both below 0); then the selection
  // start when aSelStart >= 0 and, after it, the length when aSelLength >= 0.
  TTextEdit(TObject* aOwner,
            const QString& aName,
            const QString& aText = QString(),
            TKeyboardType aKeyboard = TKeyboardType::Default,
            int aSelStart = -1,
            int aSelLength = -1);

  static const TClassInfo& ScriptClassInfo();
  // Registers the class with the containers' factories (addtextedit).
  static void RegisterControlClass();

  TNotifyEvent OnReturnKeyPressed;
  TNotifyEvent onChanged;

  INativeEdit& NativeEdit() const;
  // The native text; a write of another text runs onChanged once.
  QString GetText() const;
  void SetText(const QString& aValue);
  // The caption becomes the edit's accessible name, without a name-change notification.
  QString GetCaption() const { return fCaption; }
  void SetCaption(const QString& aValue);
  TKeyboardType GetkeyboardType() const { return fKeyboardType; }
  void SetkeyboardType(TKeyboardType aValue) { fKeyboardType = aValue; }

  // MinWidth := TW(s) + 16, MinHeight := TH(s) + 10 when Autosize, s being 32 letters "O"
  // without a length limit, else the limit + 5 of them. No maximum height.
  void UpdateSize() override;
  QString GetDescription() const override;
  // The accessible description, with a description-change notification.
  void SetDescription(const QString& aValue) override;
  // The base writers: writing onClick or onDoubleClick binds no press notification.
  void SetonClick(TScriptFunc* aHandler) override;
  void SetonDoubleClick(TScriptFunc* aHandler) override;

private:
  static TTextEdit* createForScript(TObject* aOwner,
                                    const QString& aName,
                                    const QString& aText,
                                    qint32 aKeyboard,
                                    qint32 aSelStart,
                                    qint32 aSelLength);
  // Each typed character before the edit inserts it: Ctrl+A selects all, Enter runs
  // OnReturnKeyPressed when set; both are then consumed.
  void KeyPressed(QChar& aChar);
  void Changed();

  TKeyboardType fKeyboardType = TKeyboardType::Default;
  QString fCaption;
};

// The keyboard type of an ordinal; nullopt outside the enumeration.
std::optional<TKeyboardType> KeyboardTypeOf(qint64 aOrdinal);
