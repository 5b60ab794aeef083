// The controls of a CDXUTDialog: buttons, check boxes, sliders and statics.
// A control lives in its dialog, which creates it, routes input to it and
// draws it; positions are relative to the dialog's location.
#pragma once

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_types.h"

class CDXUTControl;
class CDXUTDialog;

// Events a dialog sends to its callback.
constexpr UINT EVENT_BUTTON_CLICKED = 0x0101;
constexpr UINT EVENT_CHECKBOX_CHANGED = 0x0401;
constexpr UINT EVENT_SLIDER_VALUE_CHANGED = 0x0501;

// Control kinds, as GetType reports them and GetControl(ID, kind) matches them.
constexpr UINT DXUT_CONTROL_BUTTON = 0;
constexpr UINT DXUT_CONTROL_STATIC = 1;
constexpr UINT DXUT_CONTROL_CHECKBOX = 2;
constexpr UINT DXUT_CONTROL_SLIDER = 5;

typedef void(CALLBACK* PCALLBACKDXUTGUIEVENT)(UINT nEvent, int nControlID, CDXUTControl* pControl, void* pUserContext);

// An axis-aligned rectangle in whole pixels; right and bottom are exclusive.
struct DXUTGuiRect
{
    int nLeft, nTop, nWidth, nHeight;

    int Right() const { return nLeft + nWidth; }
    int Bottom() const { return nTop + nHeight; }
    bool Contains(int x, int y) const { return x >= nLeft && x < Right() && y >= nTop && y < Bottom(); }
};

class CDXUTControl
{
public:
    virtual ~CDXUTControl() = default;
    CDXUTControl(const CDXUTControl&) = delete;
    CDXUTControl& operator=(const CDXUTControl&) = delete;

    int GetID() const { return m_nID; }
    UINT GetType() const { return m_nType; }

    // An invisible control is not drawn and takes no mouse input; its hot key
    // still works.
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool GetVisible() const { return m_bVisible; }

    // A virtual-key code; 0 means none.
    void SetHotkey(UINT nHotkey) { m_nHotkey = nHotkey; }
    UINT GetHotkey() const { return m_nHotkey; }

    // Relative to the dialog's location.
    const DXUTGuiRect& GetRect() const { return m_Rect; }
    void SetLocation(int x, int y)
    {
        m_Rect.nLeft = x;
        m_Rect.nTop = y;
    }
    void SetSize(int nWidth, int nHeight)
    {
        m_Rect.nWidth = nWidth;
        m_Rect.nHeight = nHeight;
    }

    // ---- Input, called by the dialog. Points are relative to the dialog.
    // Whether the mouse can work this control at all (labels cannot).
    virtual bool TakesMouseInput() const { return true; }
    // A left-button press inside the control; the control then holds the mouse
    // until the release, which it gets wherever it happens.
    virtual void OnMouseDown(int /*x*/, int /*y*/) {}
    virtual void OnMouseDrag(int /*x*/, int /*y*/) {}
    virtual void OnMouseRelease(int /*x*/, int /*y*/) {}
    // Whole wheel notches, positive away from the user. Returns whether the
    // control used them.
    virtual bool OnMouseWheel(int /*nNotches*/) { return false; }
    // A key pressed while the mouse is over the control or holds it. Returns
    // whether the control used it.
    virtual bool OnKeyDown(UINT /*nVirtualKey*/) { return false; }
    virtual void OnHotkey() {}

protected:
    CDXUTControl(CDXUTDialog* pDialog, UINT nType, int nID, int x, int y, int nWidth, int nHeight);

    void SendEvent(UINT nEvent);

private:
    CDXUTDialog* m_pDialog;
    UINT m_nType;
    int m_nID;
    DXUTGuiRect m_Rect;
    bool m_bVisible = true;
    UINT m_nHotkey = 0;
};

// A line of text. Buttons and check boxes carry their caption through it.
class CDXUTStatic : public CDXUTControl
{
public:
    // The longest text a control keeps; longer text is cut to this length.
    static constexpr int MAX_TEXT_LENGTH = 260;

    CDXUTStatic(CDXUTDialog* pDialog, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight);

    // A null text is the empty text.
    void SetText(LPCWSTR pText);
    LPCWSTR GetText() const { return m_strText; }

    bool TakesMouseInput() const override { return false; }

protected:
    CDXUTStatic(CDXUTDialog* pDialog, UINT nType, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight);

private:
    WCHAR m_strText[MAX_TEXT_LENGTH + 1];
};

// Clicked by a press and a release inside it, or by its hot key.
class CDXUTButton : public CDXUTStatic
{
public:
    CDXUTButton(CDXUTDialog* pDialog, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight);

    bool TakesMouseInput() const override { return true; }
    void OnMouseDown(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseRelease(int x, int y) override;
    void OnHotkey() override;

    // Held down by the mouse, with the mouse still inside: drawn pushed in.
    bool IsPressed() const { return m_bPressed; }

protected:
    CDXUTButton(CDXUTDialog* pDialog, UINT nType, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight);

    // What a click or the hot key does.
    virtual void Activate();

private:
    bool m_bPressed = false;
};

// A button that flips between checked and unchecked on every click.
class CDXUTCheckBox : public CDXUTButton
{
public:
    CDXUTCheckBox(CDXUTDialog* pDialog, int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight, bool bChecked);

    bool GetChecked() const { return m_bChecked; }

protected:
    void Activate() override;

private:
    bool m_bChecked;
};

// An integer value within a range, set by dragging the thumb, clicking the
// track (the thumb jumps there and follows the mouse), turning the wheel over
// it, or with the mouse over it by one with the Left and Right arrow keys and
// by ten with Page Down and Page Up, so that every value can be reached
// exactly. Every change the user makes sends one event.
class CDXUTSlider : public CDXUTControl
{
public:
    // nMin must not exceed nMax; the value is kept within the range.
    CDXUTSlider(CDXUTDialog* pDialog, int nID, int x, int y, int nWidth, int nHeight, int nMin, int nMax, int nValue);

    // Kept within the range; sends no event.
    void SetValue(int nValue);
    int GetValue() const { return m_nValue; }

    void OnMouseDown(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    bool OnMouseWheel(int nNotches) override;
    bool OnKeyDown(UINT nVirtualKey) override;

    // Relative to the dialog; the thumb's centre marks the value.
    DXUTGuiRect GetThumbRect() const;
    DXUTGuiRect GetTrackRect() const;

private:
    int ThumbWidth() const;
    int64_t ValueSpanOfPixels(int nPixels) const;
    void SetValueByUser(int64_t nValue);

    int m_nMin;
    int m_nMax;
    int m_nValue;
    // Mouse x and value at the press: a drag moves the value by the distance
    // dragged, so grabbing the thumb off its centre does not make it jump.
    int m_nGrabX = 0;
    int m_nGrabValue = 0;
};
