// The probe's report: one key=value line on stdout per value, in forms that the
// test side (app_runner.h) reads back exactly, and the sections that go beyond
// the program's plain globals.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"

#include <cstdint>

void Report(const char* szKey, int nValue);
void Report(const char* szKey, long nValue);
void Report(const char* szKey, bool bValue);
void Report(const char* szKey, uint32_t nValue);
// Nine significant digits give every float back bit for bit.
void Report(const char* szKey, float fValue);
void Report(const char* szKey, const D3DXVECTOR3& v);
void Report(const char* szKey, const char* szValue);

// Every slider, static and check box of the panel by control ID
// (slider.ID, static.ID, checkbox.ID), and the tunables the sliders set.
void ReportPanel();

// What the camera shows beyond its eye: the direction it looks in, the aspect
// ratio of its projection, its follow mode, zoom and fly speed, the panel's
// left edge, and where the root group and the agents are in the picture.
void ReportCamera();
