// JPEG pictures through libjpeg (libjpeg-turbo). Errors inside the library
// return here by longjmp, so the decoding function keeps no C++ objects with
// destructors between the jump's two ends except those made before it.
#include "letterwriter/PictureDecoding.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace envelopia {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endedEarly;
};

void onError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    // A file cut short is decoded by libjpeg as grey; we refuse it instead.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        errors->endedEarly = true;
}

// Reads the whole picture into `image`, with `row` as the scan-line buffer.
// Holds no objects with destructors: a library error jumps out of it.
const char *readPicture(jpeg_decompress_struct &info, ErrorManager &errors, QImage *image, QByteArray *row,
                        qint64 maxPixels, bool reduce)
{
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    // Smaller, when asked, by the scales the library decodes directly.
    for (unsigned denom = 2; reduce && denom <= 8 && qint64(info.output_width) * info.output_height > maxPixels;
         denom *= 2) {
        info.scale_num = 1;
        info.scale_denom = denom;
        jpeg_calc_output_dimensions(&info);
    }
    if (info.output_width == 0 || info.output_height == 0
        || qint64(info.output_width) * info.output_height > maxPixels)
        return "picture too large";
    *image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image->isNull())
        return "out of memory";
    jpeg_start_decompress(&info);
    row->resize(qsizetype(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row->data())};
        const int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        if (errors.endedEarly)
            return "the file ends before the picture does";
        auto *out = reinterpret_cast<QRgb *>(image->scanLine(y));
        const auto *in = reinterpret_cast<const uchar *>(row->constData());
        for (unsigned x = 0; x < info.output_width; ++x) {
            if (cmyk) {
                // Adobe's CMYK pictures store the inks inverted.
                const int k = in[4 * x + 3];
                out[x] = qRgb(in[4 * x] * k / 255, in[4 * x + 1] * k / 255, in[4 * x + 2] * k / 255);
            } else {
                out[x] = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            }
        }
    }
    jpeg_finish_decompress(&info);
    return errors.endedEarly ? "the file ends before the picture does" : nullptr;
}

} // namespace

DecodedPicture decodeJpegAt(const QByteArray &data, qint64 maxPixels, bool reduce);

DecodedPicture decodeJpeg(const QByteArray &data)
{
    return decodeJpegAt(data, kMaxPicturePixels, false);
}

DecodedPicture decodeJpegReduced(const QByteArray &data, qint64 maxPixels)
{
    return decodeJpegAt(data, maxPixels, true);
}

DecodedPicture decodeJpegAt(const QByteArray &data, qint64 maxPixels, bool reduce)
{
    DecodedPicture result;
    if (data.isEmpty()) {
        result.error = QStringLiteral("empty file");
        return result;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    QImage image;
    QByteArray row;
    const char *failure = nullptr;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                     static_cast<unsigned long>(data.size()));
        failure = readPicture(info, errors, &image, &row, maxPixels, reduce);
    } else {
        failure = errors.message;
    }
    jpeg_destroy_decompress(&info);
    if (failure)
        result.error = QString::fromLocal8Bit(failure);
    else
        result.image = image;
    return result;
}

} // namespace envelopia
