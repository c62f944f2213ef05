// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "jpegfile.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

constexpr UINT8 jfifMajor = 1;
constexpr UINT8 jfifMinor = 0;
constexpr UINT8 dotsPerInch = 1;
constexpr UINT16 density = 118;

} // namespace

QByteArray encodeJpeg(const QImage &picture, int quality)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);

    // The standard error handler ends the program with libjpeg's message, which is what a
    // generator run by hand should do on the only failure left, running out of memory.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);

    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);

    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE); // TRUE: tables limited to baseline values
    info.optimize_coding = TRUE;
    info.write_JFIF_header = TRUE;
    info.JFIF_major_version = jfifMajor;
    info.JFIF_minor_version = jfifMinor;
    info.density_unit = dotsPerInch;
    info.X_density = density;
    info.Y_density = density;
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    QByteArray file(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return file;
}
