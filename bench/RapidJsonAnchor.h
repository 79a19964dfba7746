// The RapidJSON side of the benchmarks that compare a parameter set's term text with JSON: a
// parameter's value and a section as JSON values, a document written as text, and the timed loops that parse
// a JSON text into a fresh document and write a parsed document back.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

// The parameter's value as JSON: Booleans, doubles, texts and number arrays as such, every other
// kind as an integer.
inline rapidjson::Value paramJson(const TConfigParam& aParam, rapidjson::Document::AllocatorType& alloc)
{
  const TVariant& v = aParam.realValue();
  rapidjson::Value value;
  switch (aParam.ParamType()) {
  case TConfigParamType::cpBool: value.SetBool(v.rawBool()); break;
  case TConfigParamType::cpFloat: value.SetDouble(v.rawDouble()); break;
  case TConfigParamType::cpStr: value.SetString(v.rawStr().toStdString().c_str(), alloc); break;
  case TConfigParamType::cpDynArr:
    value.SetArray();
    for (const TVariant& item : v.items())
      value.PushBack(rapidjson::Value(int(item.rawInt())), alloc);
    break;
  default: value.SetInt(int(v.rawInt())); break;
  }
  return value;
}

// The section's parameters as one JSON object, by name.
inline rapidjson::Value sectionJson(TConfigSection* aSection, rapidjson::Document::AllocatorType& alloc)
{
  rapidjson::Value params(rapidjson::kObjectType);
  for (qsizetype p = 0; p < aSection->Count(); ++p) {
    TConfigParam* param = aSection->paramAt(p);
    rapidjson::Value name(param->Name().toStdString().c_str(), alloc);
    rapidjson::Value value = paramJson(*param, alloc);
    params.AddMember(name, value, alloc);
  }
  return params;
}

inline std::string jsonText(const rapidjson::Document& aDoc)
{
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  aDoc.Accept(writer);
  return buffer.GetString();
}

// Parses aJson into a fresh document per iteration (after one warm-up parse).
inline void rapidjsonParseLoop(benchmark::State& run, const std::string& aJson)
{
  rapidjson::Document(rapidjson::kObjectType).Parse(aJson.c_str(), aJson.size());
  for (auto _ : run) {
    rapidjson::Document doc;
    doc.Parse(aJson.c_str(), aJson.size());
    benchmark::DoNotOptimize(doc.HasParseError());
  }
  run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(aJson.size()));
}

// Writes the document of aJson as text per iteration.
inline void rapidjsonWriteLoop(benchmark::State& run, const std::string& aJson)
{
  rapidjson::Document doc;
  doc.Parse(aJson.c_str(), aJson.size());
  for (auto _ : run) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    benchmark::DoNotOptimize(buffer.GetString());
  }
  run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(aJson.size()));
}
