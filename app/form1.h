// The simulator's one window: the history, two memos per processor, the
// processor and operation selectors, the twelve memory-block buttons, the
// clear-cache button, and the timer that shows the bus transfers.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

inline constexpr std::uint8_t BlockButtonCount = 12;
inline constexpr std::uint8_t ProcessorButtonCount = 4;

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QPlainTextEdit* KP1;
    QPlainTextEdit* KP2;
    QPlainTextEdit* mesi3;
    QPlainTextEdit* KP3;
    QPlainTextEdit* mesi4;
    QPlainTextEdit* KP4;
    QPlainTextEdit* History;
    QPlainTextEdit* MESI1;
    QPlainTextEdit* mesi2;
    QTimer* Timer1;
    QPushButton* Button13;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    QPushButton* Button10;
    QPushButton* Button11;
    QPushButton* Button12;
    QLabel* Label1;
    QFrame* Panel1;
    QRadioButton* rd;
    QRadioButton* wr;
    QRadioButton* cl;

    // Button n stands for memory block n; index 0 is Button1.
    std::array<QPushButton*, BlockButtonCount> BlockButtons() const;
    // Processor n's state letters and block numbers; index 0 is processor 1.
    std::array<QPlainTextEdit*, ProcessorButtonCount> StateMemos() const;
    std::array<QPlainTextEdit*, ProcessorButtonCount> BlockMemos() const;

  public slots:
    void FormCreate();
    void Timer1Timer();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void MESI1Click();
    void mesi2Click();
    void mesi3Click();
    void mesi4Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void BuildControls();
    void SetAccessibleNames();
    void BlockButtonClick(std::uint8_t block);
    void RestoreBlockCaptions();
    void RedrawCaches();
    void FitOuterSize();

    bool outerSizeFitted = false;
};

// The one window, set before its controls are built.
extern TForm1* Form1;
