// The instrument tool bar's buttons and behaviour.
#include <whiteboard/cbasetoolbar.h>

#include "barpictures.h"

#include <common/ctexttooltip.h>
#include <corekit/clickablelabel.h>
#include <corekit/systemutils.h>

#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Builds a column of tool buttons chosen by bar kind, role and classroom, and turns their clicks
// into signals, most of which carry the button's position. The text, pen and shape buttons come
// from initializeStuItems(), which can run again and is undone by removeStuItems(); role 3 gets
// further buttons on top of these. The mouse button's selection is itself the mouse mode, and
// picking a drawing tool or the eraser ends that mode through setPptAreaCanClick(). Which buttons
// exist varies, so methods test the pointers before use.
const QString Icons = QStringLiteral(":/res/ppt/instruments-icons/");

QString picture(const char *name)
{
    return Icons + QLatin1String(name);
}

} // namespace

CBaseToolBar::CBaseToolBar(int kind, int role, const ClassroomKind &classroom, QWidget *parent)
    : QToolBar(parent)
    , m_nKind(kind)
    , m_nRole(role)
    , m_classroom(classroom)
{
    barpictures::makeFloating(this);
    setWindowTitle(tr("Instruments"));
    setMovable(false);
    setContentsMargins(0, 0, 0, 0);
    if (layout())
        layout()->setContentsMargins(0, 0, 0, 0);
    // QToolBar arranges its contents as actions, so the buttons sit in one inner widget whose
    // column can be refilled freely.
    auto *inner = new QWidget(this);
    inner->setAttribute(Qt::WA_TranslucentBackground);
    m_pColumn = new QVBoxLayout(inner);
    m_pColumn->setContentsMargins(0, 0, 0, 0);
    m_pColumn->setSpacing(0);
    m_pColumn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    addWidget(inner);
    // Comes last because it fills m_pColumn and reads the kind, role and classroom.
    initializeItems();
}

CBaseToolBar::~CBaseToolBar()
{
    // A pixmap is no QObject and the tip is made without a parent, so neither would be deleted
    // with the bar.
    delete m_pBackground;
    delete m_pToolTip;
}

// The button starts as a child of the bar; adding it to the column makes it a child of the inner
// widget. One that is never added stays directly on the bar.
ClickableLabel *CBaseToolBar::makeButton(const char *member, const QString &image, const QString &tip)
{
    auto *button = new ClickableLabel(this);
    button->setObjectName(QLatin1String(member));
    button->setIcons(image, QString(), QString(), QString(), QString(), QString(), QString());
    // Bars of kind 2 show their tips to the left of the button, the others to the right.
    const bool left = m_nKind == 2;
    connect(button, &ClickableLabel::showtooltip, this, [this, button, tip, left] { showButtonTip(button, tip, left); });
    return button;
}

void CBaseToolBar::initializeItems()
{
    // A bar of kind 2 with another role than 3 starts empty and gets its buttons from a later
    // initializeStuItems(). Kind 1 with role 1 gets only the items made here, while role 3 gets
    // both groups.
    if (m_nKind != 2 || m_nRole == 3)
        initializeStuItems(true);
    if (m_nRole != 3)
        return;

    m_pEraserBtn = makeButton("m_pEraserBtn", picture("lastic.png"), tr("eraser"));
    connect(m_pEraserBtn, &ClickableLabel::click, this, [this] {
        barpictures::reportClick("CBaseToolBar::slot_eraserBtnClicked", "CBaseToolBar::m_pEraserBtn BtnClicked ");
        emit sig_eraserBtnClicked(buttonPoint(m_pEraserBtn));
        // The tool's signal goes out before the one that ends the mouse mode, the same order as
        // for the drawing buttons.
        setPptAreaCanClick(false);
    });
    m_pInteractiveBtn = makeButton("m_pInteractiveBtn", picture("interactive.png"), tr("interactive"));
    connect(m_pInteractiveBtn, &ClickableLabel::click, this, [this] {
        barpictures::reportClick("CBaseToolBar::slot_interactiveBtnClicked",
                                 "CBaseToolBar::m_pInteractiveBtn BtnClicked ");
        // The interactive module and the question bank exclude each other: each button checks the
        // flag of the other and shows a tip instead of emitting its signal.
        if (m_questionBankPushing)
            refuse(m_pInteractiveBtn, tr("pushing question bank,can't interactive"));
        else
            emit sig_interactiveBtnClicked(buttonPoint(m_pInteractiveBtn));
    });
    m_pQuestionBank = makeButton("m_pQuestionBank", picture("question_bank.png"), tr("question bank"));
    connect(m_pQuestionBank, &ClickableLabel::click, this, [this] {
        barpictures::reportClick("CBaseToolBar::slot_questionBankBtnClicked",
                                 "CBaseToolBar::m_pQuestionBank BtnClicked ");
        if (m_interactiveRunning)
            refuse(m_pQuestionBank, tr("interactive module in operation, can't open question bank"));
        else
            emit sig_questionBankBtnClicked(buttonPoint(m_pQuestionBank));
    });
    m_pClearAll = makeButton("m_pClearAll", picture("clear_all.png"), tr("clear"));
    connect(m_pClearAll, &ClickableLabel::click, this, [this] {
        barpictures::reportClick("CBaseToolBar::slot_clearAllBtnClicked", "CBaseToolBar::m_pClearAll BtnClicked ");
        // Clearing does not choose a tool, so the mouse mode stays as it is.
        emit sig_clearAllBtnClicked(buttonPoint(m_pClearAll));
    });
    m_pKejian = makeButton("m_pKejian", picture("kejian.png"), tr("kejian"));
    connect(m_pKejian, &ClickableLabel::click, this, [this] {
        barpictures::reportClick("CBaseToolBar::slot_courseWareBtnClicked", "CBaseToolBar::m_pKejian BtnClicked ");
        emit sig_courseWareBtnClicked(buttonPoint(m_pKejian));
    });
    if (m_classroom.clientType == 3 && m_classroom.classType == 2) {
        m_pStuManagement = makeButton("m_pStuManagement", picture("student.png"), tr("student management"));
        // The live status is read only here, while the button is made; later changes have to come
        // through setStuManagementEnabled().
        if (m_classroom.liveStatus == 0 || m_classroom.liveStatus == 4)
            m_pStuManagement->setEnabled(false);
        connect(m_pStuManagement, &ClickableLabel::click, this, [this] {
            barpictures::reportClick("CBaseToolBar::slot_studentManagementBtnClicked",
                                     "CBaseToolBar::m_pStuManagement BtnClicked ");
            // The raised-hand state is taken back before the signal, so a directly connected
            // receiver already reads state 0.
            if (m_nStuManagementState == 1)
                setStuManagementState(0);
            emit sig_studentManagementBtnClicked();
        });
    }
    // This list, not the order of creation, sets the order in the column, below the items
    // initializeStuItems() has added. The management button may be missing, hence the test.
    for (ClickableLabel *button : {m_pEraserBtn, m_pClearAll, m_pKejian, m_pQuestionBank, m_pInteractiveBtn, m_pStuManagement}) {
        if (button)
            m_pColumn->addWidget(button);
    }
}

// Safe to repeat: existing buttons keep their connections, and text, pen and shape only take the
// new enabled state. The mouse button's enabled state is not touched.
void CBaseToolBar::initializeStuItems(bool enabled)
{
    if (!m_pPptClickBtn) {
        m_pPptClickBtn = makeButton("m_pPptClickBtn", picture("mousebtn_disable.png"), tr("ppt click"));
        m_pPptClickBtn->setIcons(picture("mousebtn_disable.png"), QString(), QString(), picture("mousebtn.png"),
                                 QString(), QString(), QString());
        m_pPptClickBtn->setFixedSize(50, 50);
        // Set directly, so making the button sends no sig_pptAreaCanClick by itself.
        m_pPptClickBtn->setSelect(false);
        connect(m_pPptClickBtn, &ClickableLabel::click, this, [this] {
            barpictures::reportClick("CBaseToolBar::slot_pptClickBtnClicked", "CBaseToolBar::m_pPptClickBtn BtnClicked ");
            setPptAreaCanClick(!m_pPptClickBtn->getSelect());
        });
    }
    // Only the open class's teacher client shows the mouse button; elsewhere it is made (it holds
    // the mouse mode) and hidden.
    if (m_classroom.clientType == 3 && m_classroom.classType == 3)
        m_pColumn->addWidget(m_pPptClickBtn);
    else
        m_pPptClickBtn->hide();

    // Makes one drawing button if needed and returns whether it did. The button parameter refers
    // to the member pointer, so a new button is stored in the member.
    const auto drawing = [this, enabled](ClickableLabel *&button, const char *member, const char *image, const QString &tip,
                                         const char *handler, const char *text, void (CBaseToolBar::*signal)(QPoint)) {
        const bool made = !button;
        if (made) {
            button = makeButton(member, picture(image), tip);
            // The click handler outlives this call, so it keeps its own copy of the pointer. It
            // also keeps handler and text as bare pointers, which therefore must be string
            // literals or equally lasting text.
            ClickableLabel *self = button;
            connect(button, &ClickableLabel::click, this, [this, self, handler, text, signal] {
                barpictures::reportClick(handler, text);
                emit(this->*signal)(buttonPoint(self));
                setPptAreaCanClick(false);
            });
        }
        button->setEnabled(enabled);
        // Taking the button out first keeps it from being in the column twice and moves it to the
        // end. Text, pen and shape thus keep their order among themselves, but a repeated call on
        // a role 3 bar puts them below its other buttons.
        m_pColumn->removeWidget(button);
        m_pColumn->addWidget(button);
        return made;
    };
    drawing(m_pTextBtn, "m_pTextBtn", "text.png", tr("text"), "CBaseToolBar::slot_textBtnClicked",
            "CBaseToolBar::m_pTextBtn BtnClicked ", &CBaseToolBar::sig_textBtnClicked);
    // Only a newly made pen button ends the mouse mode; a call that just changes the enabled state
    // leaves it alone. During construction nobody outside can be connected yet, so that first
    // signal goes unheard.
    if (drawing(m_pPenBtn, "m_pPenBtn", "pencil.png", tr("pen"), "CBaseToolBar::slot_penBtnClicked",
                "CBaseToolBar::m_pPenBtn BtnClicked ", &CBaseToolBar::sig_penBtnClicked))
        setPptAreaCanClick(false);
    drawing(m_pShapeBtn, "m_pShapeBtn", "shape.png", tr("shape"), "CBaseToolBar::slot_shapeBtnClicked",
            "CBaseToolBar::m_pShapeBtn BtnClicked ", &CBaseToolBar::sig_shapeBtnClicked);
}

// Nulls the members as well, so that initializeStuItems() builds the buttons anew. The mouse mode
// goes with its button: isPptAreaCanClick() is false afterwards, and no signal announces it.
void CBaseToolBar::removeStuItems()
{
    for (ClickableLabel **button : {&m_pPptClickBtn, &m_pTextBtn, &m_pShapeBtn, &m_pPenBtn}) {
        if (!*button)
            continue;
        m_pColumn->removeWidget(*button);
        // Cut first, so that nothing the button emits while being destroyed reaches the bar.
        disconnect(*button, nullptr, this, nullptr);
        // Deletion is immediate, so this must not run from a signal that one of these buttons is
        // still emitting.
        delete *button;
        *button = nullptr;
    }
}

void CBaseToolBar::showStuItems(bool, bool)
{
}

// Changes the mouse mode and announces it. The signal goes out even when the value stays the same,
// so each click on a drawing tool sends false again; without a mouse button nothing happens.
void CBaseToolBar::setPptAreaCanClick(bool canClick)
{
    if (!m_pPptClickBtn)
        return;
    m_pPptClickBtn->setSelect(canClick);
    emit sig_pptAreaCanClick(canClick);
}

void CBaseToolBar::togglePptAreaCanClick()
{
    if (m_pPptClickBtn)
        setPptAreaCanClick(!m_pPptClickBtn->getSelect());
}

bool CBaseToolBar::isPptAreaCanClick() const
{
    return m_pPptClickBtn && m_pPptClickBtn->getSelect();
}

void CBaseToolBar::setPptClickDisabled(bool disabled)
{
    if (m_pPptClickBtn)
        m_pPptClickBtn->setDisabled(disabled);
}

void CBaseToolBar::setDrawButtonsEnabled(bool enabled)
{
    // Eraser and clear are included here, whereas initializeStuItems(enabled) reaches only text,
    // pen and shape.
    for (ClickableLabel *button : {m_pTextBtn, m_pPenBtn, m_pShapeBtn, m_pEraserBtn, m_pClearAll}) {
        if (button)
            button->setEnabled(enabled);
    }
}

void CBaseToolBar::setInteractiveEnabled(bool enabled)
{
    if (m_pInteractiveBtn)
        m_pInteractiveBtn->setEnabled(enabled);
}

void CBaseToolBar::setStuManagementEnabled(bool enabled)
{
    if (m_pStuManagement)
        m_pStuManagement->setEnabled(enabled);
}

void CBaseToolBar::setStuManagementState(int state)
{
    if (!m_pStuManagement)
        return;
    // Stored only when the button exists; otherwise stuManagementState() keeps returning the
    // earlier value.
    m_nStuManagementState = state;
    // State 1 shows the raised hand, every other value the plain picture.
    m_pStuManagement->changeIcon(ClickableLabel::NormalIcon,
                                 new QPixmap(picture(state == 1 ? "student_handsup.png" : "student.png")));
    m_pStuManagement->update();
}

int CBaseToolBar::stuManagementState() const
{
    return m_nStuManagementState;
}

// Without the button the result is (0, 0), which a caller cannot tell from a real position.
QPoint CBaseToolBar::clearAllButtonPos() const
{
    return m_pClearAll ? buttonPoint(m_pClearAll) : QPoint();
}

void CBaseToolBar::setQuestionBankPushing(bool pushing)
{
    m_questionBankPushing = pushing;
}

void CBaseToolBar::setInteractiveModuleRunning(bool running)
{
    m_interactiveRunning = running;
}

void CBaseToolBar::setTopWidget(QWidget *topWidget)
{
    m_pTopWidget = topWidget;
}

int CBaseToolBar::barKind() const
{
    return m_nKind;
}

int CBaseToolBar::role() const
{
    return m_nRole;
}

void CBaseToolBar::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

// Gives the button's corner in the coordinates of the bar's parent: mapTo() goes up through the
// inner widget to the bar, and pos() adds the bar's own place. A bar at (10, 100) with a button at
// (0, 50) gives (10, 150).
QPoint CBaseToolBar::buttonPoint(const QWidget *button) const
{
    return pos() + button->mapTo(this, QPoint(0, 0));
}

void CBaseToolBar::refuse(ClickableLabel *button, const QString &text)
{
    // Without a widget from setTopWidget() the bar's own window carries the tip.
    QWidget *top = m_pTopWidget ? m_pTopWidget : window();
    QPoint at = buttonPoint(button) + QPoint(80, 0);
    // The point is relative to the bar's parent but the tip is placed in the top widget, so it is
    // converted by way of the screen.
    if (parentWidget())
        at = top->mapFromGlobal(parentWidget()->mapToGlobal(at));
    totalcommon::showAutoClosedTip(text, QSize(170, 60), 2000, at, top);
}

void CBaseToolBar::showButtonTip(ClickableLabel *button, const QString &text, bool left)
{
    // One tip, made on first use, serves all the buttons.
    if (!m_pToolTip)
        m_pToolTip = new CTextToolTip(nullptr);
    const QPixmap ground(left ? QStringLiteral(":/res/tooltips_left.png") : QStringLiteral(":/res/tooltips.png"));
    m_pToolTip->showTip(text, ground, 1);
    const QPoint corner = buttonPoint(button);
    // Centres the tip on the button's height. For a 50 by 50 button at (10, 100) and a tip 80 wide
    // and 30 high, y is 100 + 25 - 15 = 110, and x is 65 on the right or -70 on the left.
    const int y = corner.y() + button->height() / 2 - m_pToolTip->height() / 2;
    const int x = left ? corner.x() - m_pToolTip->width() : corner.x() + button->width() + 5;
    // The tip is a window of its own: the point in the bar's parent goes to the screen.
    m_pToolTip->move(parentWidget() ? parentWidget()->mapToGlobal(QPoint(x, y)) : QPoint(x, y));
    m_pToolTip->raise();
}

void CBaseToolBar::setBackground(const QString &path)
{
    delete m_pBackground;
    m_pBackground = new QPixmap(path);
    // A picture that fails to load leaves the size alone, and paintEvent() then draws nothing.
    if (!m_pBackground->isNull())
        resize(m_pBackground->size());
    update();
}

void CBaseToolBar::paintEvent(QPaintEvent *)
{
    if (!m_pBackground || m_pBackground->isNull())
        return;
    // Restores the picture's size if something else has resized the bar; once the sizes match,
    // painting causes no further resize.
    if (size() != m_pBackground->size())
        resize(m_pBackground->size());
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(0, 0, *m_pBackground);
}
