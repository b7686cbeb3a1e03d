package org.torvane.platform;

import android.app.Activity;
import android.util.Log;

import java.lang.reflect.Method;
import java.util.Arrays;

// The two directions of the bridge. The activity calls init(this) in onCreate and answers the game
// with answer("VessaNative", "onRank", "Connected") and the like, from any thread.
public final class BridgeCalls {
    private BridgeCalls() {}

    public static void init(Activity activity) { nativeInit(activity); }

    public static void answer(String object, String method, String text) { nativeAnswer(object, method, text); }

    // Called by the game: runs the activity's method of that name on its user-interface thread.
    static void call(final Activity activity, final String method, final String[] args) {
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                try {
                    Class<?>[] types = new Class<?>[args.length];
                    Arrays.fill(types, String.class);
                    Method m = activity.getClass().getMethod(method, types);
                    m.invoke(activity, (Object[]) args);
                } catch (Exception e) {
                    Log.w("Bridge", method + ": " + e);
                }
            }
        });
    }

    private static native void nativeInit(Activity activity);

    private static native void nativeAnswer(String object, String method, String text);
}
