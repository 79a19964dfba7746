// The text kinds for tests (NativeEdits.h): an edit that inserts the printable characters the
// handlers leave it, as a Windows edit does, and notes every character that reached it; a
// combo box whose user's choice is a method and which counts its update calls.
#pragma once

#include "platform/NativeEdits.h"
#include "platform/headless/HeadlessNativeControl.h"

#include <QStringList>

class THeadlessEdit : public THeadlessNativeControl, public INativeEdit {
public:
  explicit THeadlessEdit(THeadlessGuiPlatform& platform);

  // A write of another text replaces the text (the caret at its start) and raises the change
  // notification.
  void setText(const QString& text) override;
  // Taking the focus selects the whole text first when auto-select is on.
  void setFocus() override;
  // After the handlers: a printable character replaces the selection (unless read-only or
  // growing the text past the length limit), with the change notification; others insert
  // nothing.
  QChar keyPress(QChar typed) override;

  bool isPassword() const override { return fPassword; }
  void setPassword(bool password) override { fPassword = password; }
  QString displayText() const override;
  bool isReadOnly() const override { return fReadOnly; }
  void setReadOnly(bool readOnly) override { fReadOnly = readOnly; }
  bool autoSelect() const override { return fAutoSelect; }
  void setAutoSelect(bool autoSelect) override { fAutoSelect = autoSelect; }
  int selectionStart() const override { return fSelStart; }
  void setSelectionStart(int start) override;
  int selectionLength() const override { return fSelLength; }
  void setSelectionLength(int length) override;
  void selectAll() override;
  int maxLength() const override { return fMaxLength; }
  void setMaxLength(int length) override { fMaxLength = length; }

  // Every character that reached the edit after the handlers, in order.
  const QString& received() const { return fReceived; }

private:
  bool fPassword = false;
  bool fReadOnly = false;
  bool fAutoSelect = true;
  int fSelStart = 0, fSelLength = 0, fMaxLength = 0;
  QString fReceived;
};

class THeadlessComboBox : public THeadlessNativeControl, public INativeComboBox {
public:
  explicit THeadlessComboBox(THeadlessGuiPlatform& platform);

  // The chosen item's text; empty with none chosen.
  QString text() const override;

  int count() const override { return int(fItems.size()); }
  QString item(int index) const override { return fItems.at(index); }
  void setItem(int index, const QString& text) override { fItems[index] = text; }
  int addItem(const QString& text) override;
  void deleteItem(int index) override;
  void clear() override;
  int itemIndex() const override { return fIndex; }
  void setItemIndex(int index) override { fIndex = index; }
  void beginUpdate() override;
  void endUpdate() override;

  // The user chooses an item: the change notification when it is another one.
  void chooseByUser(int index);
  // beginUpdate calls so far.
  int updateCalls() const { return fUpdateCalls; }
  // Whether the list is inside an update.
  bool updating() const { return fUpdateDepth > 0; }

private:
  QStringList fItems;
  int fIndex = -1;
  int fUpdateDepth = 0;
  int fUpdateCalls = 0;
};
