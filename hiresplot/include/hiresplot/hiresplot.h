#pragma once
// High-resolution display objects: pole figure, ODF sections and inverse
// pole figure at any grid resolution, and the scatter and line chart.
#include "hiresplot/hipf_display.h"
#include "hiresplot/hires_legend.h"
#include "hiresplot/hodf_display.h"
#include "hiresplot/hpf_display.h"
#include "hiresplot/hsl_display.h"
