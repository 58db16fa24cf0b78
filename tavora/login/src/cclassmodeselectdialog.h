// The teacher's choice of what the recording of an open class shows.
#pragma once

#include "classmodeitem.h"

#include <corekit/globalenum.h>
#include <corekit/popupdialog.h>

#include <QPixmap>
#include <QMetaType>
#include <QVector>

class ClickableLabel;

// Modal, without close button: only the confirm button closes it, and only it reports the
// chosen mode. The selection starts at the courseware screen.
class CClassModeSelectDialog : public PopupDialog
{
    Q_OBJECT

public:
    explicit CClassModeSelectDialog(QWidget *parent);
    ~CClassModeSelectDialog() override;

    void selectClassMode(GlobalEnum::ClassRecordingMode mode);
    GlobalEnum::ClassRecordingMode classMode() const { return m_classMode; }

signals:
    void broadClassMode(GlobalEnum::ClassRecordingMode eClassMode);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void slot_confirmClicked();
    void slot_windowRecordingClicked();
    void slot_fullRecordingClicked();

private:
    void drawItems();

    QPixmap m_background;
    ClickableLabel *m_pConfirmBtn = nullptr;
    ClickableLabel *m_pWindowRecordingBtn = nullptr;
    ClickableLabel *m_pFullRecordingBtn = nullptr;
    GlobalEnum::ClassRecordingMode m_classMode = GlobalEnum::RecordingNotChosen;
    QVector<ClassModeItem> m_modeItems;
};

Q_DECLARE_METATYPE(GlobalEnum::ClassRecordingMode)
