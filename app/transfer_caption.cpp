/*
 * Builds the caption from a transfer's two cache numbers, with WriteFromCache deciding its
 * wording.
 */
#include "transfer_caption.h"

QString TransferCaption(const Transfer& shown) {
    const bool writeBack = shown.WriteFromCache != 0;
    return (writeBack ? QStringLiteral("запись из кэш") : QStringLiteral("чтение в кэш")) +
           QString::number(shown.ReadIntoCache + shown.WriteFromCache);
}
