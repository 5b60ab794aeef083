#include "probe_report.h"

#include "render/CameraSetup.h"

void ReportCamera()
{
    Report("lookAt", *g_Camera.GetLookAtPt());
    // A left-handed perspective projection scales y by cot(fov / 2) and x by
    // that over the aspect ratio, so their quotient is the aspect ratio.
    const D3DXMATRIX& mProj = *g_Camera.GetProjMatrix();
    Report("projAspect", mProj._22 / mProj._11);
}
