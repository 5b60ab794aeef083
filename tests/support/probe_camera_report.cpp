#include "probe_report.h"

#include "render/CameraSetup.h"

void ReportCamera()
{
    // A left-handed look-at view matrix holds the unit direction of view in
    // its third column.
    const D3DXMATRIX& mView = *g_Camera.GetViewMatrix();
    Report("viewDirection", D3DXVECTOR3(mView._13, mView._23, mView._33));
    // A left-handed perspective projection scales y by cot(fov / 2) and x by
    // that over the aspect ratio, so their quotient is the aspect ratio.
    const D3DXMATRIX& mProj = *g_Camera.GetProjMatrix();
    Report("projAspect", mProj._22 / mProj._11);
}
