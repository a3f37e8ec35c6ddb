// Where a turned price label goes on a free-design page: inside the inner frame and clear
// of the lines above it, as near to its own place as that allows.
#pragma once

#include <vovida/render/Drehung.h>
#include <vovida/render/Laenge.h>

#include <QPolygonF>

#include <activex/Page.h>

#include <span>

namespace vovida {

// The outline of what a price routine drew on an otherwise empty page: the smallest
// rectangle turned by winkel that holds every band, frame and wedge of the label. In
// millimetres, as Qt's polygon geometry places it.
QPolygonF Etikettumriss(std::span<const kesto::activex::DrawOp> ops, Winkel winkel);

// The upright box that holds an outline.
kesto::activex::Box Umrissbox(const QPolygonF& umriss);

struct Preisplatzierung {
  Length dx, dy;  // the label moves by this
  Length hub;     // the lines above it move up by this
};

// The least change that keeps the label inside rahmen and clear of the lines and of the
// fixed areas (pictures): the place as given when it fits; else moved across into the
// frame, up where it reaches below the frame or lies on a picture, and down as far as it
// must (the frame and the pictures allowing) to clear the lines; where it cannot, the
// lines rise above it.
Preisplatzierung PreisPlatzieren(const QPolygonF& etikett, const kesto::activex::Box& rahmen,
                                 std::span<const kesto::activex::Box> zeilen,
                                 std::span<const kesto::activex::Box> feste);

}  // namespace vovida
