#include "form1.h"

#include "form1_layout.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
#include "cache_table.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

TForm1* Form1 = nullptr;

namespace {

QString FromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Appends a row as a memo does: on a line of its own, unless the text is empty.
void AppendRow(QString& text, const QString& row) {
    if (!text.isEmpty()) {
        text += QLatin1Char('\n');
    }
    text += row;
}

// Creates one control with its name, place and caption.
template <typename Control>
Control* Make(QWidget* parent, const char* name, const QRect& place, const QString& caption = {}) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_same_v<Control, QLabel>) {
        control->setText(caption);
    }
    return control;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, const QRect& place, bool scrolls) {
    auto* memo = Make<QPlainTextEdit>(parent, name, place);
    memo->setTabChangesFocus(true);
    memo->setFrameShape(QFrame::Box);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    const auto policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    memo->setVerticalScrollBarPolicy(policy);
    memo->setHorizontalScrollBarPolicy(policy);
    memo->document()->setDocumentMargin(1);
    return memo;
}

// Radio buttons of one parent form one exclusive group; the group also keeps
// Qt's own exclusivity from reaching the buttons of other parents.
QButtonGroup* MakeGroup(QWidget* owner, const char* name,
                        std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    group->setExclusive(true);
    for (QRadioButton* button : buttons) {
        group->addButton(button);
    }
    return group;
}

QFont WindowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(WindowFont());
    move(FormLeft, FormTop);
    resize(FormOuterWidth, FormOuterHeight);
    BuildControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(TickIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    FormCreate();
    RadioButton1->setFocus(Qt::OtherFocusReason);
    SetAccessibleNames();
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::BuildControls() {
    const auto processor = [this](int n) {
        const QString name = QStringLiteral("RadioButton%1").arg(n);
        const QString caption = QStringLiteral("Процессор%1").arg(n);
        return Make<QRadioButton>(this, name.toLatin1().constData(), ProcessorButtonPlaces[n - 1],
                                  caption);
    };
    RadioButton1 = processor(1);
    RadioButton2 = processor(2);
    RadioButton3 = processor(3);
    RadioButton4 = processor(4);

    const auto stateMemo = [this](const char* name, int n) {
        return MakeMemo(this, name, StateMemoPlaces[n - 1], false);
    };
    const auto blockMemo = [this](const char* name, int n) {
        return MakeMemo(this, name, StateMemoPlaces[n - 1].translated(BlockMemoOffset, 0), false);
    };
    MESI1 = stateMemo("MESI1", 1);
    KP1 = blockMemo("KP1", 1);
    mesi2 = stateMemo("mesi2", 2);
    KP2 = blockMemo("KP2", 2);
    mesi3 = stateMemo("mesi3", 3);
    KP3 = blockMemo("KP3", 3);
    mesi4 = stateMemo("mesi4", 4);
    KP4 = blockMemo("KP4", 4);
    History = MakeMemo(this, "History", HistoryPlace, true);
    for (QPlainTextEdit* memo : StateMemos()) {
        memo->viewport()->installEventFilter(this);
    }
    // Their letters and digits need no text shaping; skipping it makes laying
    // them out at each redraw a third cheaper, and changes only kerning.
    for (const auto& memos : {StateMemos(), BlockMemos()}) {
        for (QPlainTextEdit* memo : memos) {
            QFont font = memo->font();
            font.setStyleStrategy(QFont::PreferNoShaping);
            memo->setFont(font);
        }
    }

    Button13 =
        Make<QPushButton>(this, "Button13", ClearButtonPlace, QStringLiteral("Очистить кэш"));
    connect(Button13, &QPushButton::clicked, this, &TForm1::Button13Click);

    QLabel** labels[] = {&Label3, &Label2, &Label5, &Label4, &Label7,
                         &Label6, &Label9, &Label8, &Label1};
    for (std::size_t i = 0; i < std::size(LabelPlaces); ++i) {
        const LabelPlace& place = LabelPlaces[i];
        *labels[i] =
            Make<QLabel>(this, place.Name, place.Geometry, QString::fromUtf8(place.Caption));
    }

    QPushButton** blocks[BlockButtonCount] = {&Button1, &Button2,  &Button3,  &Button4,
                                              &Button5, &Button6,  &Button7,  &Button8,
                                              &Button9, &Button10, &Button11, &Button12};
    for (std::uint8_t n = 1; n <= BlockButtonCount; ++n) {
        const QString name = QStringLiteral("Button%1").arg(n);
        *blocks[n - 1] = Make<QPushButton>(this, name.toLatin1().constData(), BlockButtonPlace(n),
                                           QString::number(n));
    }
    void (TForm1::*clicks[BlockButtonCount])() = {
        &TForm1::Button1Click,  &TForm1::Button2Click,  &TForm1::Button3Click,
        &TForm1::Button4Click,  &TForm1::Button5Click,  &TForm1::Button6Click,
        &TForm1::Button7Click,  &TForm1::Button8Click,  &TForm1::Button9Click,
        &TForm1::Button10Click, &TForm1::Button11Click, &TForm1::Button12Click};
    for (std::uint8_t i = 0; i < BlockButtonCount; ++i) {
        connect(*blocks[i], &QPushButton::clicked, this, clicks[i]);
    }

    Panel1 = Make<QFrame>(this, "Panel1", PanelPlace);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    rd = Make<QRadioButton>(Panel1, "rd", ReadButtonPlace, QStringLiteral("Чтение из памяти"));
    wr = Make<QRadioButton>(Panel1, "wr", WriteButtonPlace, QStringLiteral("Запись в память"));
    cl = Make<QRadioButton>(Panel1, "cl", EvictButtonPlace, QStringLiteral("Удалить из кэш блок"));

    MakeGroup(this, "ProcessorGroup", {RadioButton1, RadioButton2, RadioButton3, RadioButton4});
    MakeGroup(this, "OperationGroup", {rd, wr, cl});

    // Qt's chain follows this order too (for accessibility tools); Tab itself
    // goes through focusNextPrevChild, which enters a group at its checked button.
    QWidget* previous = nullptr;
    for (QWidget* stop : std::initializer_list<QWidget*>{
             RadioButton1, RadioButton2, RadioButton3, RadioButton4, MESI1,   KP1,
             mesi2,        KP2,          mesi3,        KP3,          mesi4,   KP4,
             History,      Button13,     Button1,      Button2,      Button3, Button4,
             Button5,      Button6,      Button7,      Button8,      Button9, Button10,
             Button11,     Button12,     rd,           wr,           cl}) {
        if (previous != nullptr) {
            setTabOrder(previous, stop);
        }
        previous = stop;
    }
}

std::array<QPushButton*, BlockButtonCount> TForm1::BlockButtons() const {
    return {Button1, Button2, Button3, Button4,  Button5,  Button6,
            Button7, Button8, Button9, Button10, Button11, Button12};
}

std::array<QPlainTextEdit*, ProcessorButtonCount> TForm1::StateMemos() const {
    return {MESI1, mesi2, mesi3, mesi4};
}

std::array<QPlainTextEdit*, ProcessorButtonCount> TForm1::BlockMemos() const {
    return {KP1, KP2, KP3, KP4};
}

void TForm1::FormCreate() {
    rd->setChecked(true);
    RadioButton1->setChecked(true);
    ResetCaches();
}

void TForm1::Timer1Timer() {
    Transfer shown{};
    const TickAction action = CountDownTick(shown);
    if (action == TickAction::None) {
        return;
    }
    RestoreBlockCaptions();
    if (action == TickAction::Redraw) {
        RedrawCaches();
        return;
    }
    const std::uint8_t block = shown.TransferBlock;
    if (block < 1 || block > BlockButtonCount) {
        return;
    }
    const bool writeBack = shown.WriteFromCache != 0;
    const QString caption =
        (writeBack ? QStringLiteral("запись из кэш") : QStringLiteral("чтение в кэш")) +
        QString::number(shown.ReadIntoCache + shown.WriteFromCache);
    BlockButtons()[block - 1]->setText(caption);
}

void TForm1::RestoreBlockCaptions() {
    const auto buttons = BlockButtons();
    for (std::uint8_t i = 0; i < BlockButtonCount; ++i) {
        buttons[i]->setText(QString::number(i + 1));
    }
}

void TForm1::RedrawCaches() {
    // Each memo gets its whole text at once, through its document: appending
    // row by row lays the memo out again for every row (a millisecond for all
    // 48 lines), and the widget's own setPlainText formats the text twice.
    QString letters[ProcessorCount];
    QString numbers[ProcessorCount];
    for (std::uint8_t e = 1; e <= LineCount; ++e) {
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            const CacheLine line = Caches[p][e];
            if (line.State != csEmpty) {
                AppendRow(letters[p - 1], FromText(StateLetter(line.State)));
            }
        }
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            const CacheLine line = Caches[p][e];
            if (line.Block != 0) {
                AppendRow(numbers[p - 1], QString::number(line.Block));
            }
        }
    }
    const auto letterMemos = StateMemos();
    const auto numberMemos = BlockMemos();
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        letterMemos[i]->document()->setPlainText(letters[i]);
    }
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        numberMemos[i]->document()->setPlainText(numbers[i]);
    }
}

void TForm1::BlockButtonClick(std::uint8_t block) {
    if (cl->isChecked()) {
        EvictBlock(block);
        return;
    }
    const Text caption = AccessBlock(block);
    BlockButtons()[block - 1]->setText(FromText(View(caption)));
}

void TForm1::Button1Click() {
    BlockButtonClick(1);
}
void TForm1::Button2Click() {
    BlockButtonClick(2);
}
void TForm1::Button3Click() {
    BlockButtonClick(3);
}
void TForm1::Button4Click() {
    BlockButtonClick(4);
}
void TForm1::Button5Click() {
    BlockButtonClick(5);
}
void TForm1::Button6Click() {
    BlockButtonClick(6);
}
void TForm1::Button7Click() {
    BlockButtonClick(7);
}
void TForm1::Button8Click() {
    BlockButtonClick(8);
}
void TForm1::Button9Click() {
    BlockButtonClick(9);
}
void TForm1::Button10Click() {
    BlockButtonClick(10);
}
void TForm1::Button11Click() {
    BlockButtonClick(11);
}
void TForm1::Button12Click() {
    BlockButtonClick(12);
}

void TForm1::Button13Click() {
    ClearCache();
}

void TForm1::MESI1Click() {
    RadioButton1->setChecked(true);
}
void TForm1::mesi2Click() {
    RadioButton2->setChecked(true);
}
void TForm1::mesi3Click() {
    RadioButton3->setChecked(true);
}
void TForm1::mesi4Click() {
    RadioButton4->setChecked(true);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A click on a state memo is a press and release of the left button over it;
    // the release reaches the viewport that took the press.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* viewport = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            viewport->rect().contains(mouse->position().toPoint())) {
            void (TForm1::*selects[ProcessorButtonCount])() = {
                &TForm1::MESI1Click, &TForm1::mesi2Click, &TForm1::mesi3Click, &TForm1::mesi4Click};
            const auto memos = StateMemos();
            for (std::uint8_t i = 0; i < ProcessorButtonCount; ++i) {
                if (memos[i]->viewport() == viewport) {
                    (this->*selects[i])();
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::focusNextPrevChild(bool next) {
    // A radio group is one stop, entered at its checked button; memos pass Tab on.
    QWidget* const stops[] = {RadioButton1, MESI1,   KP1,      mesi2,    KP2,      mesi3,
                              KP3,          mesi4,   KP4,      History,  Button13, Button1,
                              Button2,      Button3, Button4,  Button5,  Button6,  Button7,
                              Button8,      Button9, Button10, Button11, Button12, rd};
    constexpr int count = static_cast<int>(std::size(stops));
    const auto stopOf = [](QWidget* widget) -> QWidget* {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button != nullptr && button->group() != nullptr) {
            return button->group()->buttons().constFirst();
        }
        return widget;
    };
    const QWidget* current = stopOf(focusWidget());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (stops[i] == current) {
            at = i;
        }
    }
    const int target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* stop = stops[target];
    if (const auto* button = qobject_cast<QAbstractButton*>(stop);
        button != nullptr && button->group() != nullptr && button->group()->checkedButton()) {
        stop = button->group()->checkedButton();
    }
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &TForm1::FitOuterSize);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager frames the window after it is shown, and moves it then.
    FitOuterSize();
}

// The outer size, frame included, is the layout's; the frame is known only
// once the window is on screen, so the client area shrinks by it then, once.
void TForm1::FitOuterSize() {
    if (outerSizeFitted || !isVisible()) {
        return;
    }
    const QRect outer = frameGeometry();
    const int frameWidth = outer.width() - width();
    const int frameHeight = outer.height() - height();
    if (frameWidth > 0 || frameHeight > 0) {
        outerSizeFitted = true;
        resize(FormOuterWidth - frameWidth, FormOuterHeight - frameHeight);
        move(FormLeft, FormTop);
    }
}
