// The standard popup: a frameless translucent dialog painted from an image, with a blocking exec().
#pragma once

#include <corekit/corekit_global.h>
#include <corekit/basemovedialog.h>
#include <corekit/imoduleview.h>

#include <QFont>
#include <QPointer>
#include <QString>

class ClickableLabel;
class QEventLoop;

// Draggable by its surface, window-modal when asked (never application-modal), with no key
// handling of its own. Any way of hiding it ends a running exec(), which returns the result
// held at that moment; nothing resets the result between runs.
class COREKIT_EXPORT PopupDialog : public BaseMoveDialog, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    enum ExecResult {
        NoResult = -1,
        Ok = 0,
        Cancel = 1,
        Close = 2,
    };

    // Big: 790 x 550, else 730 x 360. A content widget becomes a child in the content area;
    // withMask shows the screen mask over the parent while the dialog is visible.
    PopupDialog(bool hasCloseButton, bool big, QWidget *content, QWidget *parent, bool withMask = false);
    ~PopupDialog() override;

    // A dialog without mask, shown centred; owned by its parent.
    static PopupDialog *makePopupDialog(bool hasCloseButton, bool big, QWidget *content, QWidget *parent);

    // Painted as plain text at the next repaint.
    void setTitle(const QString &title);
    void setContentWidget(QWidget *content);
    // Window modality: modal to the parent's window chain only.
    void setModel();

    // A modal dialog is centred on the first screen that its parent's geometry touches (or put
    // at (0, 0)); a non-modal one, when center is set, at half the difference of its parent's
    // size and its own, in screen coordinates.
    virtual void show(bool center);
    ExecResult exec();
    // As exec(), moved to pos (screen coordinates) once shown.
    ExecResult execWithPos(QPoint &pos);

    void setVisible(bool visible) override;
    // Popups place themselves: the main window's geometry is ignored.
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sendClose();

public slots:
    // Emits sendClose(), closes the dialog, then sets the result to Close.
    virtual void onCloseBtnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    // The first call makes the close button from the image; later calls only move it.
    void drawCloseButton(QString icon, int x, int y);

    QFont m_titleFont;
    ClickableLabel *m_pCloseBtn = nullptr;
    bool m_big;
    bool m_hasCloseButton;
    QString m_title;
    // The loop of the running exec(), which lives on that call's stack: it outlasts the dialog
    // when the dialog is deleted during its own run.
    QPointer<QEventLoop> m_pEventLoop;
    int m_execResult = NoResult; // set by subclasses before they close the dialog
    bool m_withMask;
    QPointer<QWidget> m_pParent;

private:
    void showMask();
    void releaseMask();
    int runLoop();
};
