#include "lesson_writer.h"

std::string_view OperationWord(std::uint8_t operation) {
    switch (operation) {
    case opRead:
        return "read";
    case opWrite:
        return "write";
    case opEvict:
        return "evict";
    case opClear:
        return "clear";
    default:
        return {};
    }
}

std::string FormatLessonStep(const LessonStep& step) {
    std::string text = std::to_string(step.Processor);
    text += ' ';
    text += OperationWord(step.Operation);
    if (step.Operation != opClear) {
        text += ' ';
        text += std::to_string(step.Block);
    }
    return text;
}

std::string FormatCache(const CacheExpect& cache) {
    std::string text;
    for (std::uint8_t i = 0; i < cache.Count && i < LineCount; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += StateLetter(cache.Lines[i].State);
        text += std::to_string(cache.Lines[i].Block);
    }
    return text;
}

std::string FormatCaches(const CachesExpect& caches) {
    std::string text = FormatCache(caches.Caches[0]);
    for (std::uint8_t p = 1; p < ProcessorCount; ++p) {
        if (!text.empty()) {
            text += ' ';
        }
        text += '|';
        const std::string lines = FormatCache(caches.Caches[p]);
        if (!lines.empty()) {
            text += ' ';
            text += lines;
        }
    }
    return text;
}

std::string FormatBlockStates(const BlockExpect& block) {
    std::string text;
    for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
        if (p > 0) {
            text += ' ';
        }
        const std::string_view letter = StateLetter(block.States[p]);
        text += letter.empty() ? std::string_view("-") : letter;
    }
    return text;
}

std::string FormatCachesExpect(const CachesExpect& caches) {
    return "expect " + FormatCaches(caches);
}

std::string FormatBlockExpect(const BlockExpect& block) {
    return "expect block " + std::to_string(block.Block) + ": " + FormatBlockStates(block);
}
