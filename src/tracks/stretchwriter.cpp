#include "tracks/stretchwriter.h"

#include <string_view>
#include <utility>

bool StretchWriter::write(TimeOrder&& order) {
    if (!wait()) return false;
    order_ = std::make_unique<TimeOrder>(std::move(order));
    thread_ = std::jthread([this] {
        if (ok_) ok_ = order_->write_to([this](std::string_view bytes) { return report_->write(bytes); });
        order_.reset();
    });
    return true;
}

bool StretchWriter::wait() {
    if (thread_.joinable()) thread_.join();
    return ok_;
}
