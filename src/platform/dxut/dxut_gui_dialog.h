// CDXUTDialog: a set of controls placed relative to the dialog's location,
// worked by the mouse and by hot keys, drawn with the sprite and font of a
// CDXUTDialogResourceManager.
//
// Input rules. No control holds the focus: the dialog takes a key when it is
// a control's hot key, or when the visible control under the mouse (or holding
// it) uses it, as a slider does the arrow and page keys; every other key, and
// every key while the mouse is elsewhere, passes through. The left
// button works the visible control under the mouse; that control then holds
// the mouse until the button is released. The wheel steps the visible slider
// under the mouse. Statics (labels) take no mouse input, and right and middle
// buttons are never taken. Plain mouse movement is not taken either, so the
// camera keeps seeing the cursor cross the panel; a drag held by a control is.
#pragma once

#include "platform/dxut/dxut_gui_controls.h"

#include <memory>
#include <vector>

class CDXUTDialogResourceManager;

class CDXUTDialog
{
public:
    CDXUTDialog() = default;
    CDXUTDialog(const CDXUTDialog&) = delete;
    CDXUTDialog& operator=(const CDXUTDialog&) = delete;

    // The manager provides the sprite and font that OnRender draws with.
    void Init(CDXUTDialogResourceManager* pManager);
    void SetCallback(PCALLBACKDXUTGUIEVENT pCallback, void* pUserContext = nullptr);

    // bIsDefault is accepted for the framework's signature and has no effect:
    // with no keyboard input there is no Enter key to activate a default control.
    HRESULT AddButton(int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight, UINT nHotkey = 0,
                      bool bIsDefault = false, CDXUTButton** ppCreated = nullptr);
    HRESULT AddCheckBox(int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight, bool bChecked = false,
                        UINT nHotkey = 0, bool bIsDefault = false, CDXUTCheckBox** ppCreated = nullptr);
    HRESULT AddSlider(int nID, int x, int y, int nWidth, int nHeight, int nMin = 0, int nMax = 100, int nValue = 50,
                      bool bIsDefault = false, CDXUTSlider** ppCreated = nullptr);
    HRESULT AddStatic(int nID, LPCWSTR pText, int x, int y, int nWidth, int nHeight, bool bIsDefault = false,
                      CDXUTStatic** ppCreated = nullptr);

    // The first control added with the ID (and of the kind); null if none.
    CDXUTControl* GetControl(int nID, UINT nControlType) const;
    CDXUTButton* GetButton(int nID) const;
    CDXUTSlider* GetSlider(int nID) const;
    CDXUTStatic* GetStatic(int nID) const;

    // The top-left corner in client pixels. The controls are not clipped to
    // the size, which only sizes the panel drawn behind them.
    void SetLocation(int x, int y);
    void SetSize(int nWidth, int nHeight);
    // What OnRender covers in client pixels: the dialog's own rectangle and every
    // visible control, with the panel's padding around them.
    DXUTGuiRect GetPanelRect() const;

    // A hidden dialog draws nothing and takes no mouse input; its hot keys
    // still work. Hiding it ends a press held on a control without a click.
    void SetVisible(bool bVisible);
    bool GetVisible() const { return m_bVisible; }

    // Mouse positions in lParam are client coordinates. For WM_MOUSEWHEEL,
    // whose lParam holds screen coordinates, the last client position seen in
    // a mouse message is used. Returns whether the dialog took the message.
    bool MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Draws the visible controls over a translucent panel. Needs the
    // manager's device objects (between its OnResetDevice and OnLostDevice).
    HRESULT OnRender(float fElapsedTime);

    // Called by the controls when the user has worked them.
    void SendEvent(UINT nEvent, CDXUTControl* pControl);

private:
    template <class Control>
    HRESULT AddControl(std::unique_ptr<Control> pControl, UINT nHotkey, Control** ppCreated);
    template <class Control>
    Control* GetTypedControl(int nID, UINT nControlType) const;

    bool HandleHotkey(UINT nVirtualKey);
    bool HandleMouse(UINT uMsg, int nClientX, int nClientY);
    bool HandleMouseWheel(int nWheelDelta);
    bool HandleKeyOverControl(UINT nVirtualKey);
    CDXUTControl* MouseControlAt(int nClientX, int nClientY) const;
    DXUTGuiRect PanelRect() const;

    CDXUTDialogResourceManager* m_pManager = nullptr;
    PCALLBACKDXUTGUIEVENT m_pCallback = nullptr;
    void* m_pCallbackUserContext = nullptr;
    std::vector<std::unique_ptr<CDXUTControl>> m_Controls;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bVisible = true;

    // The control that got the left-button press, until the release.
    CDXUTControl* m_pMouseHolder = nullptr;
    // The control under the mouse, drawn highlighted.
    CDXUTControl* m_pMouseOver = nullptr;
    int m_nMouseX = 0;
    int m_nMouseY = 0;
};
