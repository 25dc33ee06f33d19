// A GoogleTest fixture with a fresh temporary folder per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/temp_dir.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<qtr::test::TempDir>(
        "qtr_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    dir = temp_->path();
  }
  void TearDown() override { temp_.reset(); }
  std::string Put(const std::string& name, const std::string& bytes) { return temp_->Put(name, bytes); }
  std::string Get(const std::string& name) { return temp_->Get(name); }
  // The path of a file in the folder.
  std::string Path(const std::string& name) const { return temp_->Path(name); }

  std::filesystem::path dir;

 private:
  std::unique_ptr<qtr::test::TempDir> temp_;
};
