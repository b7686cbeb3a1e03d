// The phone's Java side through JNI: calls go to a method of the current activity on its
// user-interface thread; answers come back through BridgeCalls.nativeAnswer and wait for the
// frame thread. Compiled only in a phone build (TORVANE_PHONE).
#include "engine/core/Log.h"
#include "engine/platform/Services.h"

#include <jni.h>

#include <memory>
#include <mutex>

namespace {
// Guards the VM pointer and the references below. Call holds it until the Java method has
// returned, so nativeInit cannot delete the activity in the middle of a call; that Java method
// must therefore not call nativeInit on the same thread, as this mutex cannot be locked twice.
std::mutex gLock;
JavaVM* gVm = nullptr;
jobject gActivity = nullptr; // global reference
jclass gCalls = nullptr;     // global reference to BridgeCalls
jmethodID gCall = nullptr;   // static void call(Activity, String, String[])

// Copies the characters before they are released. A null string and a failed conversion both give
// an empty string, so a caller to whom null matters has to test the reference itself.
std::string Text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The frame thread is attached once and stays attached for the run.
JNIEnv* Env() {
    if (!gVm) return nullptr;
    JNIEnv* env = nullptr;
    // Succeeds for a thread the VM already knows, so attaching is left to the first call from a
    // native thread.
    if (gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
#ifdef __ANDROID__
    if (gVm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    return env;
}

// Clears the pending exception as well as reporting it: with one pending, most JNI functions must
// not be called.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

class PhoneJavaSide final : public tv::JavaSide {
public:
    bool Call(const std::string& method, const std::vector<std::string>& args) override {
        tv::PlatformServices::Record("Java", method, args);
        std::lock_guard<std::mutex> hold(gLock);
        JNIEnv* env = Env();
        if (!env || !gActivity || !gCall) {
            tv::Log::Warning("Java side not ready for " + method);
            return false;
        }
        jclass stringClass = env->FindClass("java/lang/String");
        if (!stringClass || Failed(env)) return false;
        jobjectArray jargs = env->NewObjectArray(static_cast<jsize>(args.size()), stringClass, nullptr);
        if (!jargs || Failed(env)) return false;
        for (size_t i = 0; i < args.size(); ++i) {
            jstring a = env->NewStringUTF(args[i].c_str());
            env->SetObjectArrayElement(jargs, static_cast<jsize>(i), a);
            // A native thread that stays attached has no return to Java that would free its local
            // references, so they are deleted by hand here and below; otherwise they would pile up
            // from call to call.
            env->DeleteLocalRef(a);
        }
        jstring jmethod = env->NewStringUTF(method.c_str());
        env->CallStaticVoidMethod(gCalls, gCall, gActivity, jmethod, jargs);
        const bool failed = Failed(env);
        env->DeleteLocalRef(jmethod);
        env->DeleteLocalRef(jargs);
        env->DeleteLocalRef(stringClass);
        if (failed) tv::Log::Warning("Java side failed to take " + method);
        return !failed;
    }
};
} // namespace

namespace tv {
std::unique_ptr<JavaSide> MakePhoneJavaSide() { return std::make_unique<PhoneJavaSide>(); }
} // namespace tv

extern "C" JNIEXPORT void JNICALL Java_org_torvane_platform_BridgeCalls_nativeInit(JNIEnv* env, jclass calls,
                                                                                   jobject activity) {
    std::lock_guard<std::mutex> hold(gLock);
    env->GetJavaVM(&gVm);
    if (gActivity) env->DeleteGlobalRef(gActivity);
    gActivity = activity ? env->NewGlobalRef(activity) : nullptr;
    // Global, because the class passed in is a local reference; it also keeps the class loaded, on
    // which the method ID depends.
    if (!gCalls) gCalls = static_cast<jclass>(env->NewGlobalRef(calls));
    gCall = env->GetStaticMethodID(gCalls, "call", "(Landroid/app/Activity;Ljava/lang/String;[Ljava/lang/String;)V");
    // A missing method leaves an exception pending; clearing it and keeping gCall null makes Call
    // return false.
    if (Failed(env)) gCall = nullptr;
}

extern "C" JNIEXPORT void JNICALL Java_org_torvane_platform_BridgeCalls_nativeAnswer(JNIEnv* env, jclass,
                                                                                     jstring object, jstring method,
                                                                                     jstring text) {
    // The last field tells a null text from an empty one, which Text alone makes alike.
    tv::JavaSide::Post({Text(env, object), Text(env, method), Text(env, text), text != nullptr});
}
