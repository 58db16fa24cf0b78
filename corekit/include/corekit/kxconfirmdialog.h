// The message and question box: title, message, optional second line, a yellow and a blue button.
#pragma once

#include <corekit/corekit_global.h>
#include <corekit/smallpopbaseform.h>

#include <QColor>
#include <QPoint>
#include <QString>

class ClickableLabel;
class QLabel;
class QTimer;

// exec() returns Ok after the yellow button, Cancel after the blue one, Close after the close
// button and NoResult when the box was closed otherwise. Texts are shown as plain text.
class COREKIT_EXPORT KXConfirmDialog : public SmallPopBaseForm
{
    Q_OBJECT

public:
    enum ButtonType {
        NoButton = 0,
        OkButton = 1,
        CancelButton = 2,
        OkCancelButton = 3,
    };

    // The optional second line under the message.
    struct Content2Font
    {
        QString text;
        QColor color;
        int size = 0;
        QPoint pos;
    };

    // Always window-modal and without mask. Callers pass translated texts (the usual button
    // texts are tr("confirm") and tr("cancel") of this class); content2 may be null.
    KXConfirmDialog(QWidget *parent, QString title, QString content, ButtonType type, bool deleteOnClose,
                    QString okText, QString cancelText, bool hasCloseButton, Content2Font *content2);
    ~KXConfirmDialog() override;

    void setContent(QString content);
    // Shows the box without blocking and closes it msec later unless it was hidden by then;
    // a later call restarts the delay. The result is left as it is.
    void showWithAutoClose(int msec);

private:
    ClickableLabel *m_pOkBtn = nullptr;
    ClickableLabel *m_pCancelBtn = nullptr;
    QLabel *m_pContentLabel = nullptr;
    QTimer *m_pAutoCloseTimer = nullptr;
};
