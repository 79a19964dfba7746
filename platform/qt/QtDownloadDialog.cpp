// The download dialog over Qt: see QtDownloadDialog.h.
//
// Escape (with any shift keys) presses Cancel, as a form's cancel button is pressed (a QDialog
// would reject, that is close, instead); the close box, and any other rejection, asks the
// close query before the dialog ends with the close result.
#include "platform/qt/QtDownloadDialog.h"

#include "platform/qt/QtNativeControl.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

class TQtDownloadDialogWidget : public QDialog {
public:
  TQtDownloadDialogWidget(QWidget* owner, TDownloadDialogView::TEvents events)
      : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
        fEvents(std::move(events)), fProgress(new QProgressBar(this)), fCancel(new QPushButton(this))
  {
    using V = TDownloadDialogView;
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("-"));
    setFixedSize(V::kClientSize);
    fProgress->setGeometry(V::kProgressLeft, V::kProgressTop, V::kProgressWidth, V::kProgressHeight);
    fProgress->setRange(0, V::kProgressMaximum);
    fProgress->setValue(0);
    fProgress->setTextVisible(false);
    fCancel->setGeometry(V::kCancelLeft, V::kCancelTop, V::kCancelWidth, V::kCancelHeight);
    fCancel->setAutoDefault(false);
    QObject::connect(fCancel, &QPushButton::clicked, this, [this] {
      if (fEvents.onCancelClick)
        fEvents.onCancelClick();
    });
  }

  QProgressBar& progress() { return *fProgress; }
  QPushButton& cancel() { return *fCancel; }

protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    if (event->key() == Qt::Key_Escape) {
      if (fCancel->isVisible() && fCancel->isEnabled())
        fCancel->click();
      return;
    }
    QDialog::keyPressEvent(event);
  }
  // Qt's own ways to reject a dialog close it as the close box does.
  void reject() override { close(); }
  void closeEvent(QCloseEvent* event) override
  {
    bool canClose = true;
    if (fEvents.onCloseQuery)
      fEvents.onCloseQuery(canClose);
    if (!canClose) {
      event->ignore();
      return;
    }
    event->accept();
    done(TDownloadDialogView::kCloseResult);
  }

private:
  TDownloadDialogView::TEvents fEvents;
  QProgressBar* fProgress; // children of the dialog
  QPushButton* fCancel;
};

class TQtDownloadDialog : public TDownloadDialogView {
public:
  TQtDownloadDialog(TNativeControl* owner, TEvents events)
      : fWidget(new TQtDownloadDialogWidget(ownerWidget(owner), std::move(events)))
  {}
  // The owner's window deletes the dialog with itself when it goes first.
  ~TQtDownloadDialog() override { delete fWidget.data(); }

  void setCaption(const QString& caption) override
  {
    if (fWidget)
      fWidget->setWindowTitle(caption);
  }
  void setCancelCaption(const QString& caption) override
  {
    if (fWidget)
      fWidget->cancel().setText(caption);
  }
  void setProgressPosition(int position) override
  {
    if (fWidget)
      fWidget->progress().setValue(position);
  }
  int progressPosition() const override { return fWidget ? fWidget->progress().value() : 0; }

  // A dialog whose owner's window took it along ends as closed.
  int showModal() override
  {
    if (fPending != 0)
      return std::exchange(fPending, 0);
    if (!fWidget)
      return kCloseResult;
    fModal = true;
    const QPointer<TQtDownloadDialogWidget> widget = fWidget;
    const int result = widget->exec();
    fModal = false;
    return widget ? result : kCloseResult;
  }
  void endModal(int result) override
  {
    if (fModal && fWidget)
      fWidget->done(result);
    else
      fPending = result;
  }

private:
  static QWidget* ownerWidget(TNativeControl* owner)
  {
    auto* control = dynamic_cast<TQtNativeControl*>(owner);
    return control ? control->widget()->window() : nullptr;
  }

  QPointer<TQtDownloadDialogWidget> fWidget; // a child of the owner's window
  bool fModal = false;
  int fPending = 0; // a result given before the modal wait
};

} // namespace

std::unique_ptr<TDownloadDialogView> createQtDownloadDialog(TNativeControl* owner, TDownloadDialogView::TEvents events)
{
  return std::make_unique<TQtDownloadDialog>(owner, std::move(events));
}
