// The go-to-page bar: a page entry, the page count and a go button.
#pragma once

#include <corekit/imoduleview.h>

#include <QWidget>

class ClickableLabel;
class QLabel;
class QLineEdit;

// 200 x 28. The entry takes digits only and follows the page-entry rule as it is typed; the go
// button sends the typed page (nothing when the entry is empty). With no pages the go button
// stays disabled.
class PPTGoIndexToolBar : public QWidget, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    explicit PPTGoIndexToolBar(QWidget *parent = nullptr);
    ~PPTGoIndexToolBar() override;

    // The go button is enabled when count is not 0 and enable is set.
    void setMaxPage(int count, bool enable);
    // False also shows "0" in the entry.
    void setBtnEnabled(bool enabled);
    void setPage(int page, bool repaintNow = false);
    void setAllDisabled(bool disabled);
    void setViewGeometry(int x, int y, int width, int height) override;

signals:
    void sig_sendPage(int nPage);

public slots:
    void slot_GoBtnClicked();

private:
    ClickableLabel *m_pGoBtn = nullptr;
    QLabel *m_pCountLabel = nullptr;
    QLineEdit *m_pPageEdit = nullptr;
    int m_nMaxPage = 0;
};
