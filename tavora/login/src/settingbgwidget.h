// The personal panel's settings menu: check update, check devices, upload playbacks, sign out.
#pragma once

#include <QWidget>

class ClickableLabel;

// 135 x 142; hides itself when it loses the focus.
class SettingBGWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingBGWidget(QWidget *parent);
    ~SettingBGWidget() override;

    ClickableLabel *entry(int nWhich) const;

signals:
    void optionClick(int nWhich);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onEntryClicked(int nWhich);

    ClickableLabel *m_pEntries[4] = {};
};
