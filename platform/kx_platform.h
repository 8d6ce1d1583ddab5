#pragma once
// The platform layer beneath the scene library: exceptions, streams, files and number text.
#include "kx_exceptions.h"
#include "kx_files.h"
#include "kx_intrect.h"
#include "kx_numtext.h"
#include "kx_streams.h"
