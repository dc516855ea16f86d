#pragma once

// The skinned look of the program's windows and controls, drawn by us with
// Qt: a frameless window with its own title bar and border (SkinWindow), the
// tab control, buttons, edits, memos, list boxes and combo boxes in the two
// skin styles the program uses.
//
//  - DeepBlue: the main window's frame, its tab control and combo boxes.
//  - WinXP: every button and the dialogs' frames.

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

enum class SkinStyle { DeepBlue, WinXP };

// Colours as the program's forms give them: a BGR integer (red in the low
// byte), e.g. 13118464 is red 0, green 44, blue 200.
QColor BgrColor(int bgr);

namespace colors {
inline const QColor Red{0xFF, 0x00, 0x00};
inline const QColor Green{0x00, 0x80, 0x00};
inline const QColor Purple{0x80, 0x00, 0x80};
inline const QColor Olive{0x80, 0x80, 0x00};
inline const QColor Navy{0x00, 0x00, 0x80};
inline const QColor Teal{0x00, 0x80, 0x80};
inline const QColor Blue{0x00, 0x00, 0xFF};
inline const QColor Black{0x00, 0x00, 0x00};
inline const QColor ButtonFace{0xF0, 0xF0, 0xF0};
} // namespace colors

// "MS Sans Serif" at a pixel height (11 px is 8 pt), with CJK fallbacks.
QFont UiFont(int pixelHeight = 11, bool bold = false);
// "Tahoma" 8 pt bold, the title bars' font.
QFont TitleFont();

// A plain label named `name` at `geometry` in `parent`: `text`, shown as
// written, in `font` and the text colour `colour`.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, const QColor &colour,
                  const QRect &geometry, const QFont &font = UiFont());

// A frameless top-level window drawn by the skin: a 32-pixel title bar with
// the caption (Tahoma 8 pt bold, white, no icon), a control-box picture at
// the left end (does nothing), minimize / maximize / close at the right end;
// dragging the title bar moves the window, the outer 5 pixels resize it, a
// double-click on the title bar toggles maximize; none of it while maximized.
// DeepBlue draws a 1-pixel black border, WinXP a 3-pixel border 13118464 on
// the background 14609391.
class SkinWindow : public QWidget {
    Q_OBJECT
public:
    explicit SkinWindow(SkinStyle style, QWidget *parent = nullptr);
    ~SkinWindow() override;

    void SetCaption(const QString &caption);
    QString Caption() const;

    // Which title-bar buttons are shown (the control box always is for
    // DeepBlue; dialogs show no icon).
    void SetTitleButtons(bool minimize, bool maximize, bool close);

    // The area under the title bar, inside the border, where the window's
    // controls go (the skinned frame `suiForm1`).
    QWidget *Client() const;

    // What the minimize button does; by default an ordinary minimize.
    void SetMinimizeAction(std::function<void()> action);

    // What the window does each time the program shows it, before it is
    // displayed, guarded like an event handler. Coming back from a minimize
    // or from the tray is not such a showing and runs nothing.
    void SetShowHandler(std::function<void()> handler);

    // Shows the window modally and returns when it is hidden again.
    void ShowModal();

    // The window this one belongs to: whenever it is shown it is a dialog
    // transient for it, so the window manager keeps it above its owner, also
    // when the owner stays on top of every other window.
    void SetOwner(QWidget *owner);
    QWidget *Owner() const;

    void CentreOnScreen();
    void CentreOver(const QWidget *other);

    // Maximize / restore, as the maximize button and a title-bar double-click do.
    // Maximized means covering the screen's work area; the skin keeps this
    // state itself, so it behaves the same with or without a window manager.
    void ToggleMaximized();
    bool IsMaximized() const;

    SkinStyle Style() const;

    // Frame metrics of the two styles.
    static constexpr int kTitleBarHeight = 32;
    static constexpr int kResizeMargin = 5;
    static int BorderWidth(SkinStyle style) { return style == SkinStyle::WinXP ? 3 : 1; }

signals:
    // The user pressed the title bar's close button (the window is then closed).
    void closeButtonPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void LayoutFrame();
    bool InTitleBar(const QPoint &pos) const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

// The main window's tab control: DeepBlue, a 22-pixel tab row whose first
// tab starts 10 pixels from the left, black border. pageShown(index) is
// emitted whenever a page is brought to the front, including a click on the
// tab of the page already in front.
class SkinPageControl : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int kTabRowHeight = 22;
    static constexpr int kFirstTabLeft = 10;

    explicit SkinPageControl(QWidget *parent = nullptr);
    ~SkinPageControl() override;
    // Brings `page` to the front; emits pageShown even when it is in front.
    void ShowPage(QWidget *page);
signals:
    void pageShown(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void tabInserted(int index) override;

private:
    std::unique_ptr<QStyle> layoutStyle_;
};

// WinXP button.
// Shows "&" accelerators underlined; Alt+letter presses it.
class SkinButton : public QPushButton {
    Q_OBJECT
public:
    explicit SkinButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Enter on a focused button presses it, as on the desktop players know.
    void keyPressEvent(QKeyEvent *event) override;
};

// DeepBlue drop-down list, no typing.
class SkinComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit SkinComboBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Single-line edit with a 1-pixel border (black unless set).
class SkinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SkinEdit(QWidget *parent = nullptr);
    void SetBorderColor(const QColor &color);
    QColor BorderColor() const { return borderColor_; }

private:
    void UpdateLook();
    QColor borderColor_;
};

// Multi-line text box ("memo"): border colour, text colour, read-only and
// wrapping as the form asks. Lines are separated by CR LF in Text().
class SkinMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SkinMemo(QWidget *parent = nullptr);
    void SetBorderColor(const QColor &color);
    void SetTextColor(const QColor &color);
    // The whole text with CR LF between lines, as a memo holds it.
    QString Text() const;
    void SetLines(const QStringList &lines);
    void AppendLine(const QString &line);
    QStringList Lines() const;
    QColor BorderColor() const { return borderColor_; }
    QColor TextColor() const { return textColor_; }

protected:
    // A read-only memo refuses input-method text too (Qt would otherwise let
    // it replace the selection).
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void UpdateLook();
    QColor borderColor_;
    QColor textColor_;
};

} // namespace platform
