// The total rank of class types 1 and 3: the podium of the first three above the table, and a student's own row.
#pragma once

#include "rankbaseform.h"
#include "topthreebaseform.h"

#include <QMap>

class PersonalInfo;

// 450 x 650. The podium's slots are filled by entry count; an entry that shares first place
// stands as high and as large as the first. A student's form has the own row, with its own
// avatar downloaded under the tag OwnAvatarTag.
class RankOVNForm : public RankBaseForm, public TopThreeBaseForm
{
    Q_OBJECT

public:
    static constexpr int OwnAvatarTag = -999;

    RankOVNForm(const reward_query_res *record, QString title, QWidget *parent, bool showClose, bool modal, bool isStudent);
    ~RankOVNForm() override;

    PersonalInfo *personalInfo() const { return m_pPersonalInfo; }
    bool sharesFirst(int slot) const { return m_sharesFirst.value(slot); }

public slots:
    // The rows' avatars (the base), the own row's (OwnAvatarTag) and the podium's (tags 0 to 2).
    void onAvatarDownload(QVariant oSign, QByteArray oDownloadData) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addPersonalInfo();
    void addTopSlot(const QPixmap &picture, int slot, bool empty);

    bool m_bStudent;
    QMap<int, bool> m_sharesFirst;
    PersonalInfo *m_pPersonalInfo = nullptr;
};
