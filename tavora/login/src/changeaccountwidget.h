// The pop-up list of the account's people, from which the personal panel's person is chosen.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>
#include <QWidget>

class StudentIconWidget;

// 168 x 177 (a fourth person and later ones lie below that height); hides itself when it loses
// the focus.
class ChangeAccountWidget : public QWidget
{
    Q_OBJECT

public:
    // One person of the signed-in account.
    struct PersonInfo
    {
        int uid = -1;
        QString name;
        QString avatar; // the picture's address
        bool caster = false;
        bool master = false;
    };

    explicit ChangeAccountWidget(QWidget *parent);
    ~ChangeAccountWidget() override;

    // Rebuilds the entries, one a person in the list's order.
    void setPersonNames(const QVector<PersonInfo> &persons);
    const QVector<PersonInfo> &persons() const { return m_persons; }
    const QVector<StudentIconWidget *> &entries() const { return m_entries; }

signals:
    void changePerson(ChangeAccountWidget::PersonInfo oPersonInfo);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onItemClicked(int index);

    QVector<PersonInfo> m_persons;
    QVector<StudentIconWidget *> m_entries; // children
};

Q_DECLARE_METATYPE(ChangeAccountWidget::PersonInfo)
